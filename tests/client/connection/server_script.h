// The graphics server of a client test, as a script: what it answers to
// each packet type, what it pushes, and every packet it received. A
// transport (in memory, or a loopback socket) carries the bytes.
//
//   ServerScript server;
//   server.version = versionWords(2013, 0);
//   server.on(QVPacketType::ZONE_STATE_GET, [](ServerScript& s, const Received&) {
//     s.sendPacket(QVPacketType::SERVER_MESSAGE, messagePayload("first"));
//     s.sendPacket(QVPacketType::ZONE_STATE, zonesPayload({{"A", true}}));
//   });
//
// By default it answers 5 with the version words, 17 with the challenge
// (empty: no login) and 19 with the result (01: accepted).
#ifndef TESTS_CLIENT_CONNECTION_SERVER_SCRIPT_H
#define TESTS_CLIENT_CONNECTION_SERVER_SCRIPT_H

#include "base/buffer.h"
#include "base/wstring.h"
#include "client/connection/packet.h"
#include "client/zones_state.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/support/bytes.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct Received {
  uint32_t type;
  Bytes payload;
};

inline void appendWord(Bytes& bytes, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

inline Bytes frameOf(uint32_t type, const Bytes& payload, uint32_t magic = kQVPacketMagic) {
  Bytes frame;
  appendWord(frame, magic);
  appendWord(frame, type);
  appendWord(frame, static_cast<uint32_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

inline Bytes versionWords(uint32_t build, uint32_t sub, uint32_t major = 4, uint32_t minor = 1) {
  Bytes words;
  for (uint32_t word : {0u, major, minor, build, sub}) appendWord(words, word);
  return words;
}

// A payload written by the stream writer at a version code.
template <class Write>
Bytes streamOf(Write&& write, uint32_t version = 2296100) {
  NBXPersistentOutputStreamBuffer out;
  out.setVersion(version);
  write(out);
  return bytesOf(out.getBuffer());
}

inline Bytes textPayload(const char* text) {
  return streamOf([&](NBXPersistentOutputStream& out) { out.writeWString(NBXWString(text)); });
}

inline Bytes zonesPayload(std::initializer_list<std::pair<const char*, bool>> zones) {
  QVZonesState states;
  for (const auto& [name, state] : zones) states.set(name, state);
  return streamOf([&](NBXPersistentOutputStream& out) { states.write(out); });
}

inline std::string zoneNameOf(const Bytes& payload) {
  NBXPersistentInputStreamBuffer in(bufferOf(payload));
  return in.readString().c_str();
}

class ServerScript {
public:
  using Handler = std::function<void(ServerScript&, const Received&)>;

  ServerScript() {
    on(QVPacketType::VERSION_REQUEST,
       [](ServerScript& s, const Received&) { s.sendPacket(QVPacketType::VERSION_REPLY, s.version); });
    on(QVPacketType::AUTH_REQUEST,
       [](ServerScript& s, const Received&) { s.sendPacket(QVPacketType::AUTH_CHALLENGE, s.challenge); });
    on(QVPacketType::AUTH_ANSWER,
       [](ServerScript& s, const Received&) { s.sendPacket(QVPacketType::AUTH_RESULT, s.result); });
  }

  Bytes version = versionWords(2296, 0);
  Bytes challenge;
  Bytes result{1};

  // Replaces the answer to a type; a null handler answers nothing.
  void on(QVPacketType type, Handler handler) { handlers_[QVPacketNumber(type)] = std::move(handler); }

  void sendPacket(QVPacketType type, const Bytes& payload) {
    send(frameOf(QVPacketNumber(type), payload));
  }
  void send(const Bytes& raw) {
    std::lock_guard<std::mutex> hold(lock_);
    outgoing_.push_back(raw);
  }
  // After what is queued so far.
  void closeConnection() { send(Bytes()); }

  // The packet comes right before the version reply: during the connect's
  // first reply wait.
  void pushBeforeVersionReply(QVPacketType type, const Bytes& payload) {
    on(QVPacketType::VERSION_REQUEST, [type, payload](ServerScript& s, const Received&) {
      s.sendPacket(type, payload);
      s.sendPacket(QVPacketType::VERSION_REPLY, s.version);
    });
  }

  // Transport side: one packet the client wrote.
  void receive(const Received& packet) {
    Handler handler;
    {
      std::lock_guard<std::mutex> hold(lock_);
      received_.push_back(packet);
      auto found = handlers_.find(packet.type);
      if (found != handlers_.end()) handler = found->second;
    }
    if (handler) handler(*this, packet);
  }
  // The next chunk to send; an empty chunk means close. False when none.
  bool nextChunk(Bytes& chunk) {
    std::lock_guard<std::mutex> hold(lock_);
    if (outgoing_.empty()) return false;
    chunk = outgoing_.front();
    outgoing_.pop_front();
    return true;
  }

  std::vector<Received> received() const {
    std::lock_guard<std::mutex> hold(lock_);
    return received_;
  }
  std::vector<uint32_t> receivedTypes() const {
    std::vector<uint32_t> types;
    for (const Received& packet : received()) types.push_back(packet.type);
    return types;
  }
  void clearReceived() {
    std::lock_guard<std::mutex> hold(lock_);
    received_.clear();
  }

private:
  mutable std::mutex lock_;
  std::map<uint32_t, Handler> handlers_;
  std::deque<Bytes> outgoing_;
  std::vector<Received> received_;
};

#endif
