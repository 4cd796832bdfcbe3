/*
 * Opens a listening TCP socket and turns waiting connections into client sockets. bind must come
 * before listen, because bind makes the socket and listen does not. listen asks for ACCEPT, whose
 * notification calls onAccept, where a subclass can take the client with accept. Notifications are
 * one-shot, so accept asks for ACCEPT again both when it has a client and when it fails.
 */
#include "system/net/server_socket.h"

#include "base/guarded_ptr.h"
#include "system/log/report.h"
#include "system/net/socket_exception.h"

#include <winsock2.h>

#include <ostream>

void NBXServerSocket::bind() {
  closingOnFailure([&] { bindSocket(); });
}

void NBXServerSocket::bindSocket() {
  if (!isOpen()) create();
  if (port_ == 0) throw NBXSocketWrongPortException(0);
  if (reuseAddress_) {
    const BOOL reuse = TRUE;
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
               sizeof reuse);
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(loopbackOnly_ ? INADDR_LOOPBACK : INADDR_ANY);
  address.sin_port = htons(static_cast<u_short>(port_));
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw NBXSocketIOErrorException("Can't bind socket", WSAGetLastError());
}

void NBXServerSocket::listen() {
  closingOnFailure([&] { listenSocket(); });
}

void NBXServerSocket::listenSocket() {
  if (::listen(socket_, kBacklog) != 0) throw NBXSocketIOErrorException("listen() failed");
  addEvents(NBXFDEvent::ACCEPT);
}

bool NBXServerSocket::accept(NBXClientSocket& client) {
  sockaddr_in peer = {};
  SOCKET accepted;
  for (;;) {
    int length = sizeof peer;
    accepted = ::accept(socket_, reinterpret_cast<sockaddr*>(&peer), &length);
    if (accepted != INVALID_SOCKET) break;
    const int error = WSAGetLastError();
    // Readiness is no promise, since the client may be gone before accept() runs. The loop then
    // waits again, with the full kAcceptWaitMs each time; any other error, or a wait without
    // result, leaves the loop by the throw.
    if (error == WSAEWOULDBLOCK && wait(NBXFDEvent::ACCEPT, kAcceptWaitMs)) continue;
    addEvents(NBXFDEvent::ACCEPT);
    throw NBXSocketIOErrorException(error == WSAEWOULDBLOCK ? "accept() failed, timeout"
                                                            : "accept() failed",
                                    error);
  }
  // With name lookup on, this can block on the resolver, and ACCEPT is wanted again only
  // afterwards.
  const NBXString name = peerName(peer);
  addEvents(NBXFDEvent::ACCEPT);
  client.attach(accepted, ntohs(peer.sin_port), name);
  client.onConnected();
  return true;
}

NBXString NBXServerSocket::peerName(const sockaddr_in& peer) const {
  if (lookupNames_) {
    const hostent* host =
        gethostbyaddr(reinterpret_cast<const char*>(&peer.sin_addr), sizeof peer.sin_addr, AF_INET);
    if (host && host->h_name) return host->h_name;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&peer.sin_addr);
  return NBXString::format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void NBXServerSocket::handleEvents(SOCKET socket, uint32_t events) {
  if (events & NBXFDEvent::ACCEPT) {
    NBXGuardedPtr<NBXSocket> alive(this);
    try {
      onAccept();
    } catch (const NBXException& e) {
      // A failure with one client is only reported and the listening socket stays open, whereas
      // the base class closes its socket when a hook throws an NBXException.
      NBXReportError("libNBX") << "NBXServerSocket: client exception: " << e << std::endl;
    }
    if (!alive) return;
  }
  NBXSocket::handleEvents(socket, events);
}
