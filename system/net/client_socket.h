// NBXClientSocket: a TCP socket that connects to a host and port, with an
// optional time limit, or that a server socket accepted.
//
//   NBXClientSocket socket;
//   socket.setHost("127.0.0.1");
//   socket.setPort(6260);
//   socket.setConnectTimeout(5000);
//   socket.connect(true);   // waits; raises NBXSocketConnectFailedException
//
// connect(false) returns while the connection is still being made; the
// outcome then arrives as a CONNECT notification (onConnected or
// onConnectFailed). A connect that fails, or runs out of time (error 10060,
// without onConnectFailed), closes the socket; a closed socket can connect
// again. The host is resolved as IPv4 (the first address).
//
// Threads: as NBXSocket.
#ifndef SYSTEM_NET_CLIENT_SOCKET_H
#define SYSTEM_NET_CLIENT_SOCKET_H

#include "base/string.h"
#include "system/net/socket.h"

class NBXClientSocket : public NBXSocket {
public:
  NBXClientSocket() = default;

  virtual void connect(bool wait);

  // Adopts an open, connected socket (as a server socket's accept does).
  void attach(SOCKET socket, uint32_t port, const NBXString& host);

  const NBXString& getHost() const { return host_; }
  void setHost(const NBXString& host) { host_ = host; }
  // 0 or negative: no limit.
  void setConnectTimeout(int32_t milliseconds) { connectTimeout_ = milliseconds; }
  int32_t getConnectTimeout() const { return connectTimeout_; }
  // The port of a service known by that name for TCP, else the default.
  void setPortByService(const NBXString& service, uint32_t defaultPort);

  void handleEvents(SOCKET socket, uint32_t events) override;

protected:
  virtual void onConnected() {}
  virtual void onConnectFailed(int /*error*/) {}

private:
  friend class NBXServerSocket;  // tells accepted sockets they are connected

  void tryConnect(bool wait);
  int pendingError() const;
  void connected();
  [[noreturn]] void failed(int error);

  NBXString host_;
  int32_t connectTimeout_ = -1;
};

#endif
