// NBXSocket: an IPv4 TCP socket that lives on the event dispatch of its
// thread (an NBXFDRequest with serialised, one-shot notifications). Readiness
// arrives as calls of its hooks on the thread that services its registry;
// NBXClientSocket connects, NBXServerSocket accepts.
//
//   class Reader : public NBXClientSocket {
//     void onReadable() override { NBXBuffer bytes = readBuffer(100, false); ... }
//   };
//
// The socket is non-blocking. Reads and writes take what is possible at
// once, or with `all` wait for readiness of this socket alone until the
// whole length moved. A hook is told of an event once: onReadable must read
// (or add READ again) to hear of more data; every completed read re-arms
// READ and every completed write WRITE. A read or write that fails closes
// the socket, then raises an exception of the NBXSocketException family.
// A peer's close reached by a read calls onDisconnected while the socket is
// still open; a close notification closes it first.
//
// Hooks may destroy the socket (a script releasing its last reference
// inside an event): nothing touches it afterwards.
//
// The reads, writes and the connection test live in socket_io.cpp.
//
// Threads: a socket belongs to the thread that services its registry;
// reads and writes may also run inside its notifications. Callers that
// write from several threads serialise whole writes themselves.
#ifndef SYSTEM_NET_SOCKET_H
#define SYSTEM_NET_SOCKET_H

#include "base/buffer.h"
#include "base/guarded_ptr.h"
#include "system/fd/fd_request.h"

#include <winsock2.h>

#include <cstdint>

class NBXSocket : public NBXFDRequest {
public:
  static constexpr int32_t kReadChunk = 4096;

  NBXSocket();
  ~NBXSocket() override;

  // Starts WinSock 2.0 for the process, on the first call only (nbxStartWinSock).
  static void startup();

  // Makes the socket when there is none: non-blocking, registered for CLOSE.
  void create();
  // Never raises; failures are reported.
  void close();

  // The number of bytes moved.
  int32_t read(void* buffer, int32_t length, bool all);
  // Reads in pieces of at most kReadChunk bytes straight into the buffer,
  // which reserves length bytes at once: a length a peer sent is bounded
  // by the caller first.
  NBXBuffer readBuffer(int32_t length, bool all);
  int32_t write(const void* bytes, int32_t length, bool all);
  int32_t writeBuffer(const NBXBuffer& buffer, bool all);

  // Peeks at one byte: false without a socket, after the peer's close and
  // when the connection is gone (reset, aborted, shut down, no socket).
  bool isConnected();
  bool isOpen() const { return socket_ != INVALID_SOCKET; }

  // Adopts an open socket, wanting READ, WRITE and CLOSE.
  void attach(SOCKET socket);

  void setBlocking(bool blocking);
  void setKeepAlive(bool on);
  // False turns Nagle's algorithm off (TCP_NODELAY).
  void setNagleBuffer(bool on);
  // Only the bits of 0x1E are kept; the result of setsockopt.
  int setTypeOfService(int value);

  uint32_t getPort() const { return port_; }
  void setPort(uint32_t port) { port_ = port; }

  void notify(SOCKET socket, uint32_t events) final;
  // What a notification does: CLOSE closes and calls onDisconnected; READ
  // calls onReadable when bytes are there (else READ is wanted again); then
  // WRITE calls onWritable.
  virtual void handleEvents(SOCKET socket, uint32_t events);

protected:
  virtual void onCreated() {}
  virtual void onClosing() {}
  virtual void onReadable() {}
  virtual void onWritable() {}
  virtual void onDisconnected() {}

  // The peer is gone: onDisconnected, then NBXSocketDisconnectedException.
  [[noreturn]] void disconnected();

  // Runs body; what it throws closes the socket first, unless a hook
  // destroyed or closed the socket meanwhile: one that closed it may have
  // connected anew (a reconnect from onDisconnected), and that connection
  // is not the one that failed.
  template <class Body>
  auto closingOnFailure(Body&& body) -> decltype(body()) {
    NBXGuardedPtr<NBXSocket> alive(this);
    const uint32_t closings = closings_;
    try {
      return body();
    } catch (...) {
      if (alive && closings_ == closings) close();
      throw;
    }
  }

  SOCKET socket_ = INVALID_SOCKET;
  uint32_t port_ = 0;
  // Counts the closes, so that a failure closes only its own socket.
  uint32_t closings_ = 0;

private:
  int32_t receive(char* buffer, int32_t length, bool all);
  int32_t send(const char* bytes, int32_t length, bool all);
  void closeSocket();
  void setOption(int level, int option, bool on, const char* what, const char* closedReport);
};

#endif
