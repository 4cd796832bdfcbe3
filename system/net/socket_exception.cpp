/*
 * Keeps the details of a socket failure and turns them into one English sentence when print() is
 * called, looking up the text of a stored error code only then.
 */
#include "system/net/socket_exception.h"

#include "base/system_error.h"

#include <winsock2.h>

#include <ostream>

NBXSocketConnectFailedException::NBXSocketConnectFailedException(const NBXString& host,
                                                                 uint32_t port, int error)
    : host_(host), port_(port), error_(error) {}

void NBXSocketConnectFailedException::print(std::ostream& out) const {
  // The port is left out of the text; a handler that needs it reads getPort().
  out << "Can't connect to " << host_ << ", " << NBXSystemError::getText(error_) << ".";
}

void NBXSocketDisconnectedException::print(std::ostream& out) const { out << "Client disconnected."; }

// The code is fetched while the arguments of the delegated constructor are evaluated, so before
// the copy of what could disturb the thread's last error.
NBXSocketIOErrorException::NBXSocketIOErrorException(const NBXString& what)
    : NBXSocketIOErrorException(what, WSAGetLastError()) {}

NBXSocketIOErrorException::NBXSocketIOErrorException(const NBXString& what, int error)
    : what_(what), error_(error) {}

void NBXSocketIOErrorException::print(std::ostream& out) const {
  out << "IO error, " << what_ << ", " << NBXSystemError::getText(error_) << ".";
}

NBXSocketWrongPortException::NBXSocketWrongPortException(uint32_t port) : port_(port) {}

void NBXSocketWrongPortException::print(std::ostream& out) const {
  out << "Wrong port number " << port_ << ".";
}

NBXUnknownHostException::NBXUnknownHostException(const NBXString& host) : host_(host) {}

void NBXUnknownHostException::print(std::ostream& out) const {
  out << "Unknown host \"" << host_ << "\".";
}
