// The failures of the FD handlers.
//
// NBXSelectFailedException: a handler could not be made or could not wait
// ("Cannot create socket sink window", "Select() failed, ..."); prints its
// message. NBXFDHandlerWindowHandleException: a waitable handle was offered
// to the window handler, which hears of sockets only.
// NBXFDHandlerEventThreadWaitException: a wait on the threaded event handler,
// or a dispatch of it, was asked of it through the handler base; its own
// thread does both (names the operation).
#ifndef SYSTEM_FD_FD_EXCEPTION_H
#define SYSTEM_FD_FD_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class NBXSelectFailedException : public NBXException {
public:
  explicit NBXSelectFailedException(const NBXString& message);
  void print(std::ostream& out) const override;

private:
  NBXString message_;
};

class NBXFDHandlerWindowHandleException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

class NBXFDHandlerEventThreadWaitException : public NBXException {
public:
  explicit NBXFDHandlerEventThreadWaitException(const char* operation) : operation_(operation) {}
  void print(std::ostream& out) const override;

private:
  const char* operation_;
};

#endif
