// The frame of every packet between the client and the graphics server,
// the packet types, and the failures of the framing.
//
// A frame is a 12-byte header, three unsigned 32-bit big-endian words -
// magic 0x51565001 ('Q' 'V' 'P' 1), packet type, payload length - followed
// directly by the payload; no trailer, padding or checksum. The payload is
// at most 10,000,000 bytes, both ways: the client refuses to read a longer
// one and never sends one.
//
//   NBXBuffer frame = QVPacketFrame(QVPacketType::VERSION_REQUEST, NBXBuffer());
//   QVPacketHeader header = QVPacketHeader::decode(first12Bytes);  // may throw
//
// Threads: pure values and functions, any thread.
#ifndef CLIENT_CONNECTION_PACKET_H
#define CLIENT_CONNECTION_PACKET_H

#include "base/exception.h"
#include "base/string.h"

#include <cstdint>

class NBXBuffer;

// Only the numbers travel. Directions: C client, S server.
enum class QVPacketType : uint32_t {
  ACTION = 0,                // C: one action object
  ZONE_STATE_SET = 2,        // C: a zone-state table
  ZONE_STATE_GET = 3,        // C: the zones asked for; answered by 4
  ZONE_STATE = 4,            // S: a zone-state table, reply or unsolicited
  VERSION_REQUEST = 5,       // C: empty; answered by 6
  VERSION_REPLY = 6,         // S: five raw big-endian words
  ZONE_INTEREST_ADD = 7,     // C: a zone name
  ZONE_INTEREST_REMOVE = 8,  // C: a zone name
  ROA_REQUEST = 9,           // C: a remote-object request; answered by 10
  ROA_REPLY = 10,            // S
  ERRLOG_INTEREST_ON = 11,   // C: empty
  ERRLOG_INTEREST_OFF = 12,  // C: empty
  ERRLOG_EVENT = 13,         // S: the fields of one error-log event
  COMMAND_CALLBACK = 14,     // S: one int32, the callback id
  PICK_RESULT = 15,          // S: one string
  SERVER_MESSAGE = 16,       // S: one string
  AUTH_REQUEST = 17,         // C: empty; answered by 18
  AUTH_CHALLENGE = 18,       // S: raw challenge bytes, maybe none
  AUTH_ANSWER = 19,          // C: raw answer bytes; answered by 20
  AUTH_RESULT = 20,          // S: raw; first byte non-zero means accepted
};

// The number that travels.
constexpr uint32_t QVPacketNumber(QVPacketType type) { return static_cast<uint32_t>(type); }

constexpr uint32_t kQVPacketMagic = 0x51565001;
constexpr uint32_t kQVPacketHeaderSize = 12;
constexpr uint32_t kQVPacketMaxLength = 10000000;

struct QVPacketHeader {
  uint32_t magic;
  uint32_t type;
  uint32_t length;

  // The three words of the first 12 bytes, unchecked.
  static QVPacketHeader decode(const uint8_t bytes[kQVPacketHeaderSize]);
  // "Bad magic in packet header"; a length over the limit is first reported
  // to the error log ("Declared packet length" with the length and the
  // type), then "Wrong packet length".
  void check() const;
};

// The unsigned 32-bit big-endian number at bytes[0..3].
uint32_t QVBigEndianWord(const uint8_t* bytes);

// Header and payload in one buffer, so that the packet is one write. A
// payload over the limit raises QVPacketTooLongException.
NBXBuffer QVPacketFrame(uint32_t type, const NBXBuffer& payload);

// The framing's failures: the text is "Communication error, " and the message.
class QVCommunicationErrorException : public NBXException {
public:
  explicit QVCommunicationErrorException(const NBXString& message) : message_(message) {}
  void print(std::ostream& out) const override;
  const NBXString& getMessage() const { return message_; }

private:
  NBXString message_;
};

// A payload over the limit, refused before any byte of it was written:
// "Packet too long to send, <size> bytes". No later send of the same
// payload can succeed, and the connection is untouched.
class QVPacketTooLongException : public QVCommunicationErrorException {
public:
  explicit QVPacketTooLongException(uint64_t size);
};

// A request the client refused to exchange: the connection is not open (or
// was closed by a write that failed with silent errors on), or another
// request waits for its reply. No reply was read, so the stream is still in
// step. The text is a framing failure's.
class QVRequestRefusedException : public QVCommunicationErrorException {
public:
  using QVCommunicationErrorException::QVCommunicationErrorException;
};

// The client's own failures (connect, login, address, settings): the text is
// the message alone.
class QVClientException : public NBXException {
public:
  explicit QVClientException(const NBXString& message) : message_(message) {}
  void print(std::ostream& out) const override;
  const NBXString& getMessage() const { return message_; }

private:
  NBXString message_;
};

#endif
