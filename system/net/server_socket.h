// NBXServerSocket: a TCP socket that listens on a port and accepts clients.
//
//   NBXServerSocket server;
//   server.setPort(6260);
//   server.setLoopbackOnly(true);   // else every local address
//   server.bind();
//   server.listen();                // backlog 5; ACCEPT notifications call onAccept
//   NBXClientSocket client;
//   server.accept(client);          // waits up to 1 s for a client
//
// An accepted client gets the peer's port and name (its host name when
// looking up names is on, else its dotted address), is registered for READ,
// WRITE and CLOSE and is told onConnected.
//
// Threads: as NBXSocket.
#ifndef SYSTEM_NET_SERVER_SOCKET_H
#define SYSTEM_NET_SERVER_SOCKET_H

#include "system/net/client_socket.h"

class NBXServerSocket : public NBXSocket {
public:
  static constexpr int kBacklog = 5;
  static constexpr int32_t kAcceptWaitMs = 1000;

  NBXServerSocket() = default;

  // Both close the socket when they fail.
  void bind();
  void listen();
  // Raises NBXSocketIOErrorException when no client came within kAcceptWaitMs.
  bool accept(NBXClientSocket& client);

  void setLookupNames(bool lookUp) { lookupNames_ = lookUp; }
  void setReuseAddress(bool reuse) { reuseAddress_ = reuse; }
  // Binds to 127.0.0.1 only instead of every local address.
  void setLoopbackOnly(bool loopbackOnly) { loopbackOnly_ = loopbackOnly; }

  void handleEvents(SOCKET socket, uint32_t events) override;

protected:
  virtual void onAccept() {}

private:
  void bindSocket();
  void listenSocket();
  NBXString peerName(const sockaddr_in& peer) const;

  bool lookupNames_ = true;
  bool reuseAddress_ = true;
  bool loopbackOnly_ = false;
};

#endif
