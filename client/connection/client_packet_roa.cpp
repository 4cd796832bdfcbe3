// The remote-object link of QVClientPacket: requests as packet 9, replies as
// packet 10, each traced by its debug form while the debug flag is on.
#include "client/connection/client_packet.h"

#include "client/connection/packet.h"
#include "client/roa/roa_message.h"

namespace {

// A debug form decoded from bytes; a payload that does not decode gives no
// text, and the request goes on all the same.
template <class Message>
NBXString debugFormOf(const NBXBuffer& payload) {
  try {
    return Message::read(payload).debugForm();
  } catch (const NBXException&) {
    return NBXString();
  }
}

}  // namespace

void QVClientPacket::send(NBXBuffer& reply, const NBXBuffer& request, bool synchronous) {
  if (isDebugEnabled())
    noticeLine(debugFormOf<QVROARequest>(request), synchronous ? "" : " ASYNC");
  reply = NBXBuffer();
  if (!synchronous) {
    sendPacket(QVPacketNumber(QVPacketType::ROA_REQUEST), request);
    return;
  }
  exchange(QVPacketNumber(QVPacketType::ROA_REQUEST), request,
           QVPacketNumber(QVPacketType::ROA_REPLY), reply);
  if (isDebugEnabled()) noticeLine(debugFormOf<QVROAReply>(reply));
}

void QVClientPacket::abandonConnection(uint32_t link) { endConnection(link); }
