// The failures of the TCP sockets, one family under NBXSocketException:
//
//   Can't connect to 127.0.0.1, Connection refused.   (NBXSocketConnectFailedException)
//   Client disconnected.                              (NBXSocketDisconnectedException)
//   IO error, read() failed, Connection reset by peer. (NBXSocketIOErrorException)
//   Wrong port number 0.                              (NBXSocketWrongPortException)
//   Unknown host "no-such-host.invalid".              (NBXUnknownHostException)
//
// Error codes are WinSock's; their texts come from NBXSystemError.
#ifndef SYSTEM_NET_SOCKET_EXCEPTION_H
#define SYSTEM_NET_SOCKET_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

#include <cstdint>

class NBXSocketException : public NBXException {};

class NBXSocketConnectFailedException : public NBXSocketException {
public:
  NBXSocketConnectFailedException(const NBXString& host, uint32_t port, int error);
  void print(std::ostream& out) const override;

  uint32_t getPort() const { return port_; }
  int getError() const { return error_; }

private:
  NBXString host_;
  uint32_t port_;
  int error_;
};

class NBXSocketDisconnectedException : public NBXSocketException {
public:
  void print(std::ostream& out) const override;
};

class NBXSocketIOErrorException : public NBXSocketException {
public:
  // The error is WSAGetLastError() of this moment.
  explicit NBXSocketIOErrorException(const NBXString& what);
  NBXSocketIOErrorException(const NBXString& what, int error);
  void print(std::ostream& out) const override;

  int getError() const { return error_; }

private:
  NBXString what_;
  int error_;
};

class NBXSocketWrongPortException : public NBXSocketException {
public:
  explicit NBXSocketWrongPortException(uint32_t port);
  void print(std::ostream& out) const override;

private:
  uint32_t port_;
};

class NBXUnknownHostException : public NBXSocketException {
public:
  explicit NBXUnknownHostException(const NBXString& host);
  void print(std::ostream& out) const override;

private:
  NBXString host_;
};

#endif
