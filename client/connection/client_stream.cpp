#include "client/connection/client_stream.h"

#include "client/class_definition.h"
#include "client/connection/packet.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "system/log/report.h"

namespace {

// Marks a reply wait for its duration.
class WaitScope {
public:
  explicit WaitScope(std::atomic<bool>& waiting) : waiting_(waiting) { waiting_ = true; }
  ~WaitScope() { waiting_ = false; }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

private:
  std::atomic<bool>& waiting_;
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
  if (!isOpen()) {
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
  try {
    writeBytes(frame);
  } catch (const NBXException& e) {
    if (!getSilentErrors()) throw;
    NBXReportError() << "QV2Client: IO error, " << e << std::endl;
    close();
  }
}

void QVClientStream::readPacket(uint32_t& type, NBXBuffer& payload) {
  if (!isOpen()) {
    debugLine("readPacket: not connected!");
    throw QVCommunicationErrorException("Client is not connected");
  }
  try {
    NBXBuffer headerBytes;
    readBytes(headerBytes, kQVPacketHeaderSize);
    if (headerBytes.getSize() != kQVPacketHeaderSize) {
      throw QVCommunicationErrorException("Short packet header");
    }
    QVPacketHeader header = QVPacketHeader::decode(headerBytes.getData());
    if (header.magic == kQVPacketMagic) type = header.type;
    header.check();
    NBXBuffer bytes;
    if (header.length > 0) readBytes(bytes, header.length);
    payload = bytes;
  } catch (const NBXException& e) {
    debugLine("readPacket failed: ", e);
    throw;
  }
}

void QVClientStream::readUntil(uint32_t wantedType, NBXBuffer& reply) {
  if (!isOpen()) {
    debugLine("readPacket: not connected!");
    return;
  }
  uint32_t type = 0;
  readPacket(type, reply);
  while (type != wantedType) {
    dispatchDuringWait(type, reply);
    readPacket(type, reply);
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
  if (!isOpen()) throw QVRequestRefusedException("Not connected");
  if (waiting_) throw QVRequestRefusedException("Another request waits for its reply");
  WaitScope wait(waiting_);
  sendPacket(requestType, request);
  // A write that failed in silent-error mode closed the connection.
  if (!isOpen()) throw QVRequestRefusedException("Not connected");
  readUntil(replyType, reply);
}

void QVClientStream::readAndDispatch() {
  if (waiting_) return;
  try {
    uint32_t type = 0;
    NBXBuffer payload;
    readPacket(type, payload);
    try {
      dispatchAsyncPacket(type, payload);
    } catch (const NBXException&) {
      throw;
    } catch (...) {
      NBXReportError() << "QVClientStream: listener of async packet "
                       << static_cast<int32_t>(type) << " failed, unknown exception" << std::endl;
    }
  } catch (const NBXException& e) {
    NBXReportError() << "QVClientStream: server read failed, " << e << std::endl;
    try {
      closeAfterFailure();
    } catch (...) {
      // A disconnect listener's failure ends nothing more here.
    }
  }
}

void QVClientStream::onServerDisconnected() {
  debugLine("server disconnected");
  onDisconnected();
}

static const NBXClassRegistration registerClientStream(&QVClientStream::staticClass);
