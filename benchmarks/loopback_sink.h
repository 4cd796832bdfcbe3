// A graphics server that only listens, for benchmarks: a thread on a
// loopback port that answers the connect handshake of the client (the
// version request with a version of the newest server, the login request
// with no challenge) and reads and discards everything else.
//
//   LoopbackSink sink;                     // listens at once
//   client.setServerAddress(sink.address().c_str());
//   ...
//   sink.waitForEnded(1);                  // the client has closed
//
// Threads: the sink's own thread reads; its counters may be read anywhere.
#ifndef BENCHMARKS_LOOPBACK_SINK_H
#define BENCHMARKS_LOOPBACK_SINK_H

#include "client/connection/packet.h"
#include "tests/support/loopback.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class LoopbackSink {
public:
  // The version it tells: every optional item, and the login step.
  static constexpr uint32_t kBuild = 2296;
  static constexpr uint32_t kSub = 0;
  static constexpr uint32_t kVersionCode = kBuild * 1000 + kSub + 100;

  // Connections are served one after the other; the receive buffer is
  // allocated once.
  LoopbackSink() : buffer_(256 * 1024), thread_([this] { run(); }) {}
  ~LoopbackSink() {
    stop_ = true;
    thread_.join();
  }
  LoopbackSink(const LoopbackSink&) = delete;
  LoopbackSink& operator=(const LoopbackSink&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(listener_.port()); }
  uint16_t port() const { return listener_.port(); }
  long long received() const { return received_; }
  int ended() const { return ended_; }

  // Waits until that many connections have ended; false after 60 s.
  bool waitForEnded(int count) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ended_ < count) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::yield();
    }
    return true;
  }

private:
  void run() {
    while (!stop_) {
      if (!loopback::waitReady(listener_.handle(), false, 20)) continue;
      SOCKET peer = listener_.accept();
      serve(peer);
      closesocket(peer);
      ++ended_;
    }
  }

  void serve(SOCKET peer) {
    uint8_t header[kQVPacketHeaderSize];
    size_t headerHave = 0;
    uint64_t skip = 0;
    // Blocking reads: one call per arrival; the sender's close ends them.
    for (;;) {
      const int got = recv(peer, reinterpret_cast<char*>(buffer_.data()), static_cast<int>(buffer_.size()), 0);
      if (got <= 0) return;
      size_t at = 0;
      const size_t end = static_cast<size_t>(got);
      while (at < end) {
        if (skip) {
          const size_t take = static_cast<size_t>(std::min<uint64_t>(skip, end - at));
          skip -= take;
          at += take;
          continue;
        }
        const size_t take = std::min(kQVPacketHeaderSize - headerHave, end - at);
        std::copy(buffer_.data() + at, buffer_.data() + at + take, header + headerHave);
        headerHave += take;
        at += take;
        if (headerHave < kQVPacketHeaderSize) break;
        headerHave = 0;
        skip = QVBigEndianWord(header + 8);
        answer(peer, QVBigEndianWord(header + 4));
      }
      received_ += got;
    }
  }

  static void answer(SOCKET peer, uint32_t type) {
    NBXBuffer payload;
    uint32_t replyType;
    if (type == QVPacketNumber(QVPacketType::VERSION_REQUEST)) {
      replyType = QVPacketNumber(QVPacketType::VERSION_REPLY);
      for (uint32_t word : {0u, 4u, 1u, kBuild, kSub}) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                                  static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
        payload.append(bytes, 4);
      }
    } else if (type == QVPacketNumber(QVPacketType::AUTH_REQUEST)) {
      replyType = QVPacketNumber(QVPacketType::AUTH_CHALLENGE);
    } else {
      return;
    }
    const NBXBuffer frame = QVPacketFrame(replyType, payload);
    ::send(peer, reinterpret_cast<const char*>(frame.getData()), static_cast<int>(frame.getSize()), 0);
  }

  loopback::Listener listener_;
  std::vector<uint8_t> buffer_;
  std::atomic<long long> received_{0};
  std::atomic<int> ended_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

#endif
