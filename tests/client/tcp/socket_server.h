// A scripted graphics server on a loopback socket, run by a thread of the
// test: it accepts connections one after the other, hands each packet it
// reads to its ServerScript, and sends what the script queues (also pushes
// queued from the test's thread). A queued close ends the connection; the
// next client may connect then.
//
//   ServerScript script;
//   SocketServer server(script);
//   client.setServerAddress(server.address());
#ifndef TESTS_CLIENT_TCP_SOCKET_SERVER_H
#define TESTS_CLIENT_TCP_SOCKET_SERVER_H

#include "tests/client/connection/server_script.h"
#include "tests/support/loopback.h"
#include "tests/support/watchdog.h"

#include <atomic>
#include <string>

class SocketServer {
public:
  explicit SocketServer(ServerScript& script)
      : script_(script), thread_([this] { run(); }) {}
  ~SocketServer() {
    stop_ = true;
    thread_.join();
  }
  SocketServer(const SocketServer&) = delete;
  SocketServer& operator=(const SocketServer&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(listener_.port()); }
  uint16_t port() const { return listener_.port(); }
  int connections() const { return connections_; }

private:
  void run() {
    while (!stop_) {
      if (!loopback::waitReady(listener_.handle(), false, 20)) continue;
      SOCKET peer = listener_.accept();
      ++connections_;
      serve(peer);
      closesocket(peer);
    }
  }

  // Until the script closes, the client leaves or the test ends.
  void serve(SOCKET peer) {
    while (!stop_) {
      if (!flush(peer)) return;
      if (!loopback::waitReady(peer, false, 10)) continue;
      Bytes header(kQVPacketHeaderSize);
      if (!readExactly(peer, header)) return;
      uint32_t length = QVBigEndianWord(header.data() + 8);
      if (length > kQVPacketMaxLength) return;
      Bytes payload(length);
      if (!readExactly(peer, payload)) return;
      script_.receive({QVBigEndianWord(header.data() + 4), payload});
    }
  }

  // False once the script closed the connection.
  bool flush(SOCKET peer) {
    Bytes chunk;
    while (script_.nextChunk(chunk)) {
      if (chunk.empty()) return false;
      size_t sent = 0;
      while (sent < chunk.size()) {
        int n = ::send(peer, reinterpret_cast<const char*>(chunk.data()) + sent,
                       static_cast<int>(chunk.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
      }
    }
    return true;
  }

  static bool readExactly(SOCKET peer, Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      int n = recv(peer, reinterpret_cast<char*>(bytes.data()) + done,
                   static_cast<int>(bytes.size() - done), 0);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  ServerScript& script_;
  loopback::Listener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  HelperThread thread_;
};

#endif
