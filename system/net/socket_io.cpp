// NBXSocket's reads, writes and connection test.
#include "system/net/socket.h"

#include "base/exception.h"
#include "system/net/socket_exception.h"

#include <winsock2.h>

#include <algorithm>
#include <limits>

namespace {

// Errors of a receive that mean the connection is gone.
bool isConnectionGone(int error) {
  // WSAEWOULDBLOCK falls to the default: a socket with nothing to read yet still counts as
  // connected.
  switch (error) {
    case WSAENOTCONN:
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAESHUTDOWN:
    case WSAENOTSOCK:
    case WSAENETRESET:
    case WSAETIMEDOUT:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t NBXSocket::read(void* buffer, int32_t length, bool all) {
  return closingOnFailure([&] { return receive(static_cast<char*>(buffer), length, all); });
}

// With all set, the loop waits until length bytes have arrived. Without it, the loop takes what is
// there and stops at the first would-block, so the result may be 0.
int32_t NBXSocket::receive(char* buffer, int32_t length, bool all) {
  int32_t count = 0;
  while (count < length) {
    const int received = recv(socket_, buffer + count, length - count, 0);
    if (received > 0) {
      count += received;
      continue;
    }
    if (received == 0) {
      // Bytes already received are handed over first; the end of the stream is met again by the
      // next call, which then has a count of 0.
      if (!all && count > 0) break;
      disconnected();
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK || error == WSAEINTR) {
      if (!all) break;
      waitForever(NBXFDEvent::READ);
      continue;
    }
    if (error == WSAECONNREFUSED) disconnected();
    throw NBXSocketIOErrorException("read() failed", error);
  }
  addEvents(NBXFDEvent::READ);
  return count;
}

// Each piece goes straight into the buffer's own bytes.
NBXBuffer NBXSocket::readBuffer(int32_t length, bool all) {
  NBXBuffer buffer;
  buffer.reserve(std::max(length, 0));
  int32_t held = 0;
  while (held < length) {
    const int32_t asked = std::min(kReadChunk, length - held);
    buffer.resize(held + asked);
    // The pointer is fetched anew each round because resize() may move the bytes. If 10 bytes are
    // asked for and 4 come, the buffer shrinks to 4, and without all the loop ends there.
    const int32_t got = read(buffer.getWritableData() + held, asked, all);
    held += got;
    buffer.resize(held);
    if (got < 1 || (!all && got < asked)) break;
  }
  return buffer;
}

int32_t NBXSocket::write(const void* bytes, int32_t length, bool all) {
  return closingOnFailure([&] { return send(static_cast<const char*>(bytes), length, all); });
}

int32_t NBXSocket::send(const char* bytes, int32_t length, bool all) {
  int32_t count = 0;
  while (count < length) {
    const int sent = ::send(socket_, bytes + count, length - count, 0);
    // Taken at once, before another call can replace it; it means something only when sent is
    // negative.
    const int error = WSAGetLastError();
    if (sent == 0 || (sent < 0 && error == WSAECONNREFUSED)) disconnected();
    if (sent > 0) {
      count += sent;
      continue;
    }
    if (error == WSAEWOULDBLOCK) {
      if (!all) break;
      waitForever(NBXFDEvent::WRITE);
      continue;
    }
    throw NBXSocketIOErrorException("write() failed", error);
  }
  addEvents(NBXFDEvent::WRITE);
  return count;
}

int32_t NBXSocket::writeBuffer(const NBXBuffer& buffer, bool all) {
  // A larger size would not survive the cast below: 2147483648 would become negative, and send()
  // would return 0 without sending a byte.
  if (buffer.getSize() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    throw NBXIllegalArgumentException("buffer too large to write at once");
  return write(buffer.getData(), static_cast<int32_t>(buffer.getSize()), all);
}

bool NBXSocket::isConnected() {
  if (!isOpen()) return false;
  char byte;
  // MSG_PEEK leaves the byte queued for the next read. A result of 0 means that the peer closed
  // its side.
  const int received = recv(socket_, &byte, 1, MSG_PEEK | MSG_PARTIAL);
  if (received >= 0) return received > 0;
  return !isConnectionGone(WSAGetLastError());
}
