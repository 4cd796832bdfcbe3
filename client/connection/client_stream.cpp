/*
 * Frames outgoing packets and turns incoming bytes into replies or dispatched packets, over a
 * virtual byte transport. A request goes through exchange, which marks the wait in waitingOn_,
 * sends, then loops over readPacket until the wanted type arrives; readAndDispatch takes one
 * packet when no wait owns the connection. Connection numbers tie these paths together: one
 * captured before a call that may run a listener lets a later test or endConnection concern that
 * connection, not one opened meanwhile.
 */
#include "client/connection/client_stream.h"

#include "client/class_definition.h"
#include "client/connection/client_operation.h"
#include "client/connection/packet.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "system/log/report.h"

namespace {

// Marks a reply wait on one connection for its duration. A wait begun
// inside it (on a connection a disconnect listener made) restores it.
class WaitScope {
public:
  // The swap stores the new number and yields the old in one step: with an outer wait on 4, a wait
  // on 5 keeps 4 in before_.
  WaitScope(std::atomic<uint32_t>& waitingOn, uint32_t connection)
      : waitingOn_(waitingOn), before_(waitingOn.exchange(connection)) {}
  ~WaitScope() { waitingOn_ = before_; }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

private:
  std::atomic<uint32_t>& waitingOn_;
  const uint32_t before_;
};

}  // namespace

const NBXClass* QVClientStream::getClass() const { return staticClass(); }

NBXClass* QVClientStream::staticClass() {
  static NBXClass* const descriptor =
      qvDefineClass("QVClientStream", NBXModifiers::kClass, QVClientPacket::staticClass());
  return descriptor;
}

void QVClientStream::sendPacket(uint32_t type, const NBXBuffer& payload) {
  NBXCriticalSectionLock hold(&sendLock_);
  writePacket(type, payload);
}

void QVClientStream::writePacket(uint32_t type, const NBXBuffer& payload) {
  if (!connectionHolds()) {
    debugLine("sendPacket: not connected!");
    return;
  }
  NBXBuffer frame;
  try {
    frame = QVPacketFrame(type, payload);
  } catch (const QVCommunicationErrorException& e) {
    // Too long for the server to read: dropped, the connection stays.
    if (!getSilentErrors()) throw;
    NBXReportError() << "QV2Client: " << e << std::endl;
    return;
  }
  // Taken first: the write may run a listener that connects again.
  const uint32_t connection = connectionNumber();
  try {
    writeBytes(frame);
  } catch (const NBXException& e) {
    // The transport closed its socket: the connection is lost.
    if (getSilentErrors()) NBXReportError() << "QV2Client: IO error, " << e << std::endl;
    endConnection(connection);
    if (!getSilentErrors()) throw;
  }
}

void QVClientStream::failNotConnected() {
  debugLine("readPacket: not connected!");
  throw QVCommunicationErrorException("Client is not connected");
}

void QVClientStream::readExactly(NBXBuffer& buffer, uint32_t n) {
  const uint32_t connection = connectionNumber();
  try {
    readBytes(buffer, n);
  } catch (const NBXException&) {
    endConnection(connection);  // the transport closed its socket
    throw;
  }
}

void QVClientStream::readPacket(uint32_t& type, NBXBuffer& payload) {
  if (!connectionHolds()) failNotConnected();
  try {
    NBXBuffer headerBytes;
    readExactly(headerBytes, kQVPacketHeaderSize);
    if (headerBytes.getSize() != kQVPacketHeaderSize) {
      throw QVCommunicationErrorException("Short packet header");
    }
    QVPacketHeader header = QVPacketHeader::decode(headerBytes.getData());
    // With a wrong magic the other words mean nothing, so the caller's type keeps its value; with
    // the right one it is known even if check then refuses the length.
    if (header.magic == kQVPacketMagic) type = header.type;
    header.check();
    NBXBuffer bytes;
    // A zero length skips the second read, and the assignment below then empties the caller's
    // buffer. Assigning last means a failed read leaves payload as it was.
    if (header.length > 0) readExactly(bytes, header.length);
    payload = bytes;
  } catch (const NBXException& e) {
    debugLine("readPacket failed: ", e);
    throw;
  }
}

void QVClientStream::readUntil(uint32_t wantedType, NBXBuffer& reply) {
  readReply(connectionNumber(), wantedType, reply);
}

void QVClientStream::readReply(uint32_t connection, uint32_t wantedType, NBXBuffer& reply) {
  for (;;) {
    // A disconnect listener called meanwhile connected again: the reply
    // would have come on the connection that is gone.
    if (connectionNumber() != connection) failNotConnected();
    uint32_t type = 0;
    readPacket(type, reply);
    if (type == wantedType) return;
    // The reply buffer also carries the unsolicited payloads, so after a failed wait it may still
    // hold one of them.
    dispatchDuringWait(type, reply);
  }
}

void QVClientStream::dispatchDuringWait(uint32_t type, const NBXBuffer& payload) {
  try {
    dispatchAsyncPacket(type, payload);
  } catch (const NBXException& e) {
    NBXReportError() << "QVClientStream: async packet " << static_cast<int32_t>(type)
                     << " dropped, " << e << std::endl;
  } catch (...) {
    NBXReportError() << "QVClientStream: listener of async packet " << static_cast<int32_t>(type)
                     << " failed, unknown exception" << std::endl;
  }
}

void QVClientStream::exchange(uint32_t requestType, const NBXBuffer& request,
                              uint32_t replyType, NBXBuffer& reply) {
  // This test may end a connection found closed, so it runs before the numbers are compared. A
  // wait left on an older connection has a different number and does not block a request on the
  // new one.
  if (!connectionHolds()) throw QVRequestRefusedException("Not connected");
  if (waitingOn_ == connectionNumber()) {
    throw QVRequestRefusedException("Another request waits for its reply");
  }
  // Fixed before the send: if a listener run by a failing write connects again, say from 4 to 5,
  // readReply sees the difference and fails instead of waiting on 5 for a reply to a request never
  // sent there.
  const uint32_t connection = connectionNumber();
  WaitScope wait(waitingOn_, connection);
  sendPacket(requestType, request);
  // A send that met the loss dropped the request: the read fails as for a
  // connection closed instead of a reply.
  readReply(connection, replyType, reply);
}

void QVClientStream::readAndDispatch() {
  QVClientOperation turn(*this, QVClientOperation::kOwnTurn);
  const uint32_t connection = connectionNumber();
  if (waitingOn_ == connection) return;
  try {
    uint32_t type = 0;
    NBXBuffer payload;
    readPacket(type, payload);
    try {
      dispatchAsyncPacket(type, payload);
    } catch (const NBXException&) {
      // Passed to the outer handler, which ends the connection: here an NBXException from the
      // dispatch costs the connection, whereas dispatchDuringWait drops the packet and goes on.
      throw;
    } catch (...) {
      NBXReportError() << "QVClientStream: listener of async packet "
                       << static_cast<int32_t>(type) << " failed, unknown exception" << std::endl;
    }
  } catch (const NBXException& e) {
    NBXReportError() << "QVClientStream: server read failed, " << e << std::endl;
    endConnection(connection);
  }
}

void QVClientStream::onServerDisconnected() {
  debugLine("server disconnected");
  onDisconnected();
}

static const NBXClassRegistration registerClientStream(&QVClientStream::staticClass);
