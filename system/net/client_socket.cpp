/*
 * Connects a non-blocking socket, either by waiting in a loop or by leaving the outcome to a later
 * CONNECT notification. Both ways read the socket's pending error to tell a refusal from an
 * attempt still running. Success makes the socket want READ and WRITE and calls onConnected, while
 * a refusal calls onConnectFailed. The waiting way also throws, and closingOnFailure then closes
 * the socket. A hook may destroy the object, so a guard is tested before members are used again.
 */
#include "system/net/client_socket.h"

#include "base/guarded_ptr.h"
#include "system/net/socket_exception.h"
#include "system/time/tick_count.h"

#include <winsock2.h>

#include <cstring>

void NBXClientSocket::connect(bool wait) {
  closingOnFailure([&] { tryConnect(wait); });
}

// The socket's pending error comes first in every round: a connect() retried
// after a refusal reports another error than the refusal.
void NBXClientSocket::tryConnect(bool wait) {
  if (!isOpen()) create();
  // The socket is made before this test, so a port of 0 also closes it on the way out through
  // connect.
  if (port_ == 0) throw NBXSocketWrongPortException(0);
  const hostent* resolved = gethostbyname(host_.c_str());
  if (!resolved || !resolved->h_addr_list[0]) throw NBXUnknownHostException(host_);
  sockaddr_in address = {};
  address.sin_family = resolved->h_addrtype;
  std::memcpy(&address.sin_addr, resolved->h_addr_list[0], sizeof address.sin_addr);
  address.sin_port = htons(static_cast<u_short>(port_));

  // WinSock tells of a connection completed only to whoever wanted CONNECT
  // before it completed, which on loopback is at once.
  if (!wait) addEvents(NBXFDEvent::CONNECT);
  WSASetLastError(0);
  const bool limited = connectTimeout_ > 0;
  // The limit is scaled by 1000: 5000 ms puts the deadline 5000000 ticks ahead. With the default
  // of -1 the product wraps around, but limited is then false and the deadline is not read.
  const uint64_t deadline = NBXTickCount::get() + static_cast<uint64_t>(connectTimeout_) * 1000;
  for (;;) {
    const int pending = pendingError();
    if (pending != 0 && pending != WSAEWOULDBLOCK && pending != WSAEINPROGRESS) failed(pending);
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      connected();
      return;
    }
    const int error = WSAGetLastError();
    // After a wait connect() is called again, and an attempt that succeeded meanwhile answers
    // WSAEISCONN, so this is an ordinary success.
    if (error == WSAEISCONN) {
      connected();
      return;
    }
    if (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS || error == WSAEALREADY) {
      if (!wait) {
        addEvents(NBXFDEvent::CONNECT);
        return;
      }
      if (!limited) {
        waitForever(NBXFDEvent::CONNECT);
        continue;
      }
      // The unsigned difference becomes negative once the deadline has passed. Division rounds
      // toward zero, so 300 ticks late gives 0 and one more wait with 0, while 2000 ticks late
      // gives -2 and ends the loop.
      const int64_t left = static_cast<int64_t>(deadline - NBXTickCount::get()) / 1000;
      if (left < 0 || !NBXFDRequest::wait(NBXFDEvent::CONNECT, static_cast<int32_t>(left))) break;
      continue;
    }
    if (error != 0) failed(error);
  }
  throw NBXSocketConnectFailedException(host_, port_, WSAETIMEDOUT);
}

int NBXClientSocket::pendingError() const {
  int error = 0;
  int length = sizeof error;
  if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
    return WSAGetLastError();
  return error;
}

void NBXClientSocket::connected() {
  NBXGuardedPtr<NBXSocket> alive(this);
  onConnected();
  if (!alive) return;
  removeEvents(NBXFDEvent::CONNECT);
  addEvents(NBXFDEvent::READ | NBXFDEvent::WRITE);
}

// The failure is made before the hook runs, which may destroy the socket.
void NBXClientSocket::failed(int error) {
  const NBXSocketConnectFailedException failure(host_, port_, error);
  onConnectFailed(error);
  throw failure;
}

void NBXClientSocket::attach(SOCKET socket, uint32_t port, const NBXString& host) {
  socket_ = socket;
  port_ = port;
  host_ = host;
  setSocket(socket);
  addEvents(NBXFDEvent::READ | NBXFDEvent::WRITE | NBXFDEvent::CLOSE);
}

void NBXClientSocket::setPortByService(const NBXString& service, uint32_t defaultPort) {
  // WinSock holds s_port in network byte order: port 80 reads as 0x5000 on a little-endian machine
  // until ntohs turns it back.
  const servent* known = service.isEmpty() ? nullptr : getservbyname(service.c_str(), "tcp");
  port_ = known ? ntohs(known->s_port) : defaultPort;
}

void NBXClientSocket::handleEvents(SOCKET socket, uint32_t events) {
  if (events & NBXFDEvent::CONNECT) {
    NBXGuardedPtr<NBXSocket> alive(this);
    removeEvents(NBXFDEvent::CONNECT);
    const int error = pendingError();
    if (error == 0) {
      addEvents(NBXFDEvent::READ | NBXFDEvent::WRITE);
      onConnected();
      if (!alive) return;
    } else if (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS) {
      // The attempt is still running, so CONNECT, removed above, is wanted again; otherwise its
      // outcome would not be notified.
      addEvents(NBXFDEvent::CONNECT);
    } else {
      onConnectFailed(error);
      // A failed connect ends here, so other events in the same mask do not reach the base class;
      // after a success they do.
      return;
    }
  }
  NBXSocket::handleEvents(socket, events);
}
