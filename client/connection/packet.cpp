/*
 * Builds and checks the fixed header that precedes each payload, and words the framing exceptions.
 * Both directions share one byte order and one length limit: QVPacketFrame refuses an oversized
 * payload before building anything, while decode only splits the words and leaves judging them to
 * check.
 */
#include "client/connection/packet.h"

#include "base/buffer.h"
#include "system/log/report.h"

#include <ostream>
#include <string>

namespace {

void appendBigEndian(NBXBuffer& buffer, uint32_t word) {
  uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                      static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
  buffer.append(bytes, 4);
}

}  // namespace

uint32_t QVBigEndianWord(const uint8_t* bytes) {
  // Each byte is widened before its shift, since 128 or more shifted by 24 would not fit a signed
  // int. Bytes 0, 0, 1, 2 give 258.
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

QVPacketHeader QVPacketHeader::decode(const uint8_t bytes[kQVPacketHeaderSize]) {
  return {QVBigEndianWord(bytes), QVBigEndianWord(bytes + 4), QVBigEndianWord(bytes + 8)};
}

void QVPacketHeader::check() const {
  // The magic is tested first: without it the length word means nothing and is not worth
  // reporting.
  if (magic != kQVPacketMagic) throw QVCommunicationErrorException("Bad magic in packet header");
  if (length > kQVPacketMaxLength) {
    NBXReportError() << "Declared packet length" << length
                     << ", PacketType=" << static_cast<int32_t>(type) << std::endl;
    throw QVCommunicationErrorException("Wrong packet length");
  }
}

NBXBuffer QVPacketFrame(uint32_t type, const NBXBuffer& payload) {
  uint64_t size = payload.getSize();
  if (size > kQVPacketMaxLength) throw QVPacketTooLongException(size);
  NBXBuffer frame;
  frame.reserve(kQVPacketHeaderSize + size);
  appendBigEndian(frame, kQVPacketMagic);
  appendBigEndian(frame, type);
  // The narrowing loses nothing, as size is at most 10,000,000 here.
  appendBigEndian(frame, static_cast<uint32_t>(size));
  frame.appendBuffer(payload);
  return frame;
}

void QVCommunicationErrorException::print(std::ostream& out) const {
  out << "Communication error, " << message_.c_str();
}

QVPacketTooLongException::QVPacketTooLongException(uint64_t size)
    : QVCommunicationErrorException(
          NBXString(("Packet too long to send, " + std::to_string(size) + " bytes").c_str())) {}

void QVClientException::print(std::ostream& out) const { out << message_.c_str(); }
