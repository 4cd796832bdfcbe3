#include "system/net/socket.h"

#include "base/guarded_ptr.h"
#include "system/fd/winsock.h"
#include "system/log/report.h"
#include "system/net/socket_exception.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <ostream>

static_assert(IP_TOS == 3, "IP_TOS of WinSock 2 (winsock.h has another value)");

void NBXSocket::startup() { nbxStartWinSock(); }

NBXSocket::NBXSocket() {
  setSerializedNotify(true);
  startup();
}

// The derived part is already gone here, so onClosing runs as the empty one of this class. A
// subclass that needs its own hook must be closed before it is destroyed.
NBXSocket::~NBXSocket() { close(); }

void NBXSocket::create() {
  if (isOpen()) return;
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (!isOpen()) throw NBXSocketIOErrorException("Socket create failed");
  setBlocking(false);
  setSocket(socket_);
  addEvents(NBXFDEvent::CLOSE);
  onCreated();
}

void NBXSocket::attach(SOCKET socket) {
  socket_ = socket;
  addEvents(NBXFDEvent::READ | NBXFDEvent::WRITE | NBXFDEvent::CLOSE);
  setSocket(socket);
  setBlocking(false);
}

void NBXSocket::close() {
  // The result is ignored: a socket that was never connected makes shutdown fail, and it must be
  // closed all the same.
  if (isOpen()) shutdown(socket_, SD_BOTH);
  try {
    closeSocket();
  } catch (const NBXException& e) {
    NBXReportError("libNBX") << "NBXSocket close failed: " << e << std::endl;
  } catch (...) {
    NBXReportError("libNBX") << "NBXSocket close failed: Undefined exception" << std::endl;
  }
}

// The registry lets go of the socket while it is still open.
void NBXSocket::closeSocket() {
  if (getType() == NBXFDRequestType::SOCKET && getSocket() != INVALID_SOCKET) {
    setSocket(INVALID_SOCKET);
    setEvents(0);
  }
  if (!isOpen()) return;
  NBXGuardedPtr<NBXSocket> alive(this);
  onClosing();
  if (!alive) return;
  const SOCKET socket = socket_;
  socket_ = INVALID_SOCKET;
  ++closings_;
  if (closesocket(socket) != 0) throw NBXSocketIOErrorException("close");
}

void NBXSocket::setBlocking(bool blocking) {
  if (!isOpen()) {
    NBXReportError("libNBX") << "Can't set blocking mode for closed socket!" << std::endl;
    return;
  }
  u_long nonBlocking = blocking ? 0 : 1;
  if (ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0)
    throw NBXSocketIOErrorException(blocking ? "ioctl(BlockingMode)" : "ioctl(NonBlockingMode)");
}

void NBXSocket::setOption(int level, int option, bool on, const char* what,
                          const char* closedReport) {
  if (!isOpen()) {
    NBXReportError("libNBX") << closedReport << std::endl;
    return;
  }
  // Widened from bool to BOOL because setsockopt reads an int-sized value for these options.
  const BOOL value = on;
  if (setsockopt(socket_, level, option, reinterpret_cast<const char*>(&value), sizeof value) != 0)
    throw NBXSocketIOErrorException(what);
}

void NBXSocket::setKeepAlive(bool on) {
  setOption(SOL_SOCKET, SO_KEEPALIVE, on, "setsockopt(SO_KEEPALIVE)",
            "Can't set KeepAlive mode for closed socket!");
}

void NBXSocket::setNagleBuffer(bool on) {
  // The option is the inverse of the argument: setNagleBuffer(false) sets TCP_NODELAY to 1.
  setOption(IPPROTO_TCP, TCP_NODELAY, !on, "setsockopt(TCP_NODELAY)",
            "Can't set NagleBuffer mode for closed socket!");
}

int NBXSocket::setTypeOfService(int value) {
  // For example, 0x13 becomes 0x12. Unlike the other setters, this one neither reports nor throws;
  // the caller must test the result for a value other than 0.
  const int typeOfService = value & 0x1E;
  return setsockopt(socket_, IPPROTO_IP, IP_TOS, reinterpret_cast<const char*>(&typeOfService),
                    sizeof typeOfService);
}

void NBXSocket::notify(SOCKET socket, uint32_t events) { handleEvents(socket, events); }

// Only a family failure closes the socket here; any other goes on to the
// delivery, which reports it.
void NBXSocket::handleEvents(SOCKET, uint32_t events) {
  // A notification may arrive after the socket was closed or taken from the registry; it is
  // dropped.
  if (getType() != NBXFDRequestType::SOCKET || !isOpen()) return;
  NBXGuardedPtr<NBXSocket> alive(this);
  try {
    if (events & NBXFDEvent::CLOSE) {
      close();
      if (alive) onDisconnected();
      // CLOSE ends the handling, so READ and WRITE in the same mask call no hook.
      return;
    }
    if (events & NBXFDEvent::READ) {
      u_long unread = 0;
      // An earlier read may have taken the bytes already, so the count is asked for before
      // onReadable is called.
      if (ioctlsocket(socket_, FIONREAD, &unread) == 0 && unread > 0) {
        onReadable();
        if (!alive) return;
      } else {
        addEvents(NBXFDEvent::READ);
      }
    }
    if (events & NBXFDEvent::WRITE) onWritable();
  } catch (const NBXException& e) {
    NBXReportError("libNBX") << "NBXSocket: client exception: " << e << std::endl;
    if (alive) close();
  }
}

void NBXSocket::disconnected() {
  onDisconnected();
  // onDisconnected may have destroyed the object, so the exception is made without touching any
  // member.
  throw NBXSocketDisconnectedException();
}
