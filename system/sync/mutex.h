// NBXMutex: a Win32 mutex with an optional name (the per-object mutex of the
// object root, the error log's delivery lock). NBXMutexLock holds one for a
// scope.
//
// The name appears in messages; only when asked is it also given to the
// system, which makes the mutex shared with other processes of that name.
// The mutex is reentrant for its owner. A mutex whose owner ended without
// unlocking is taken over with a warning in the error log.
//
//   NBXMutex mutex("table");
//   NBXMutexLock hold(&mutex);  // null holds nothing
#ifndef SYSTEM_SYNC_MUTEX_H
#define SYSTEM_SYNC_MUTEX_H

#include "base/exception.h"
#include "base/string.h"

class NBXMutex {
public:
  // Raise NBXMutexException when the system cannot make the mutex.
  NBXMutex();
  explicit NBXMutex(const NBXString& name);
  NBXMutex(const NBXString& name, bool nameTheSystemObject);
  ~NBXMutex();
  NBXMutex(const NBXMutex&) = delete;
  NBXMutex& operator=(const NBXMutex&) = delete;

  // Waits without limit; a failed wait raises NBXMutexException.
  void lock();
  // The same; a wait that timed out raises NBXMutexBusyException.
  void lockChecked();
  void unlock();

  const NBXString& getName() const { return name_; }
  void setName(const NBXString& name) { name_ = name; }

private:
  void create(const char* systemName);
  void wait(bool checked);

  void* handle_;
  NBXString name_;
};

class NBXMutexLock {
public:
  explicit NBXMutexLock(NBXMutex* mutex);
  ~NBXMutexLock();
  NBXMutexLock(const NBXMutexLock&) = delete;
  NBXMutexLock& operator=(const NBXMutexLock&) = delete;

  void relock();

private:
  NBXMutex* mutex_;
};

// "Mutex", then " '" name "'" when there is a name, then ": " and the message.
class NBXMutexException : public NBXException {
public:
  NBXMutexException(const NBXString& message, const NBXString& name);
  void print(std::ostream& out) const override;

private:
  NBXString message_;
  NBXString name_;
};

class NBXMutexBusyException : public NBXMutexException {
public:
  explicit NBXMutexBusyException(const NBXString& name) : NBXMutexException("Busy", name) {}
};

// For callers that find a lock cycle; the mutex itself never raises it.
class NBXMutexDeadLockException : public NBXMutexException {
public:
  explicit NBXMutexDeadLockException(const NBXString& name) : NBXMutexException("Dead lock", name) {}
};

#endif
