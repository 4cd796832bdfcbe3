// Plain WinSock sockets on the loopback address for tests of the socket
// dispatch: a connected pair, a listener, a listener whose backlog is full
// (connects to it neither complete nor fail), and free ports. Loopback only:
// nothing here names another address.
#ifndef TESTS_SUPPORT_LOOPBACK_H
#define TESTS_SUPPORT_LOOPBACK_H

#include "system/net/socket.h"

#include <winsock2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

inline SOCKET newSocket() {
  NBXSocket::startup();
  return socket(AF_INET, SOCK_STREAM, 0);
}

inline sockaddr_in address(uint16_t port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

inline uint16_t portOf(SOCKET socket) {
  sockaddr_in bound = {};
  int length = sizeof bound;
  getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.sin_port);
}

inline void setNonBlocking(SOCKET socket) {
  u_long on = 1;
  ioctlsocket(socket, FIONBIO, &on);
}

// True when the socket became readable (or writable) within the time.
inline bool waitReady(SOCKET socket, bool forWriting, int milliseconds) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  timeval timeout = {milliseconds / 1000, (milliseconds % 1000) * 1000};
  return select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, nullptr, &timeout) > 0;
}

// A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
inline uint16_t freePort() {
  const SOCKET probe = newSocket();
  const sockaddr_in any = address(0);
  bind(probe, reinterpret_cast<const sockaddr*>(&any), sizeof any);
  const uint16_t port = portOf(probe);
  closesocket(probe);
  return port;
}

class Listener {
public:
  explicit Listener(int backlog = 5) : socket_(newSocket()) {
    const sockaddr_in any = address(0);
    bind(socket_, reinterpret_cast<const sockaddr*>(&any), sizeof any);
    listen(socket_, backlog);
    port_ = portOf(socket_);
  }
  ~Listener() { closesocket(socket_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Blocks until a client connects (listen sockets are blocking here).
  SOCKET accept() { return ::accept(socket_, nullptr, nullptr); }
  uint16_t port() const { return port_; }
  SOCKET handle() const { return socket_; }

private:
  SOCKET socket_;
  uint16_t port_;
};

// A connected pair: client (non-blocking) and the server's accepted end.
class Pair {
public:
  Pair() {
    Listener listener;
    client = newSocket();
    const sockaddr_in to = address(listener.port());
    connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    server = listener.accept();
    setNonBlocking(client);
  }
  ~Pair() {
    closeClient();
    closeServer();
  }
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;

  void closeClient() { closeSocket(client); }
  void closeServer() { closeSocket(server); }
  void send(SOCKET from, const std::string& bytes) {
    ::send(from, bytes.data(), static_cast<int>(bytes.size()), 0);
  }

  SOCKET client;
  SOCKET server;

private:
  static void closeSocket(SOCKET& socket) {
    if (socket != INVALID_SOCKET) closesocket(socket);
    socket = INVALID_SOCKET;
  }
};

// A listener that never accepts, with its backlog filled: a connect to its
// port is neither accepted nor refused, so it runs into its time limit.
class FullListener {
public:
  FullListener() : listener_(1) {
    for (int attempt = 0; attempt < 16; ++attempt) {
      const SOCKET filler = newSocket();
      setNonBlocking(filler);
      const sockaddr_in to = address(listener_.port());
      connect(filler, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      fillers_.push_back(filler);
      if (!waitReady(filler, true, 300)) return;
    }
  }
  ~FullListener() {
    for (SOCKET filler : fillers_) closesocket(filler);
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  uint16_t port() const { return listener_.port(); }

private:
  Listener listener_;
  std::vector<SOCKET> fillers_;
};

}  // namespace loopback

#endif
