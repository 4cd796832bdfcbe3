/*
 * Streams the text of each FD handler failure, without a line end.
 */
#include "system/fd/fd_exception.h"

#include <ostream>

NBXSelectFailedException::NBXSelectFailedException(const NBXString& message) : message_(message) {}

void NBXSelectFailedException::print(std::ostream& out) const { out << message_; }

void NBXFDHandlerWindowHandleException::print(std::ostream& out) const {
  out << "Waiting for HANDLE is not supported in Window FD Handler";
}

// For the operation "wait" the text begins "NBXFDHandlerEventThread::wait: only"; the name is a
// borrowed pointer that must outlive the exception.
void NBXFDHandlerEventThreadWaitException::print(std::ostream& out) const {
  out << "NBXFDHandlerEventThread::" << operation_ << ": only its own thread waits and dispatches";
}
