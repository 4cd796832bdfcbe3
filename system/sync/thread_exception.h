// The failures of threads, thread-local slots and waits.
//
// NBXThreadException carries its message unchanged. NBXEndThreadException is
// no failure and stands outside the family: a thread that leaves by exception
// throws it from its stop-aware waits, and the thread's entry swallows it.
#ifndef SYSTEM_SYNC_THREAD_EXCEPTION_H
#define SYSTEM_SYNC_THREAD_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class NBXThreadException : public NBXException {
public:
  explicit NBXThreadException(const NBXString& message);
  void print(std::ostream& out) const override;

private:
  NBXString message_;
};

class NBXEndThreadException {};

#endif
