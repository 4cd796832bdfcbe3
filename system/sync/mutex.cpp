/*
 * Creates a Win32 mutex and funnels both ways of locking it through wait(), which turns the
 * system's result into a return, a warning or an exception. The scope guard locks in its
 * constructor and unlocks in its destructor.
 */
#include "system/sync/mutex.h"

#include "base/system_error.h"
#include "system/log/report.h"

#include <windows.h>

#include <ostream>

NBXMutex::NBXMutex() { create(nullptr); }

NBXMutex::NBXMutex(const NBXString& name) : name_(name) { create(nullptr); }

NBXMutex::NBXMutex(const NBXString& name, bool nameTheSystemObject) : name_(name) {
  create(nameTheSystemObject ? name_.c_str() : nullptr);
}

NBXMutex::~NBXMutex() { CloseHandle(handle_); }

void NBXMutex::create(const char* systemName) {
  // Created unowned. If the system already has a mutex of that name, it is opened and the call
  // still succeeds.
  handle_ = CreateMutexA(nullptr, FALSE, systemName);
  if (!handle_) throw NBXMutexException("CreateMutex() failed", name_);
}

void NBXMutex::lock() { wait(false); }

void NBXMutex::lockChecked() { wait(true); }

void NBXMutex::unlock() { ReleaseMutex(handle_); }

void NBXMutex::wait(bool checked) {
  const DWORD result = WaitForSingleObject(handle_, INFINITE);
  if (result == WAIT_OBJECT_0) return;
  // An abandoned mutex now belongs to this thread, so the wait counts as a success and the caller
  // must unlock as usual. The data it guards may have been left half changed.
  if (result == WAIT_ABANDONED) {
    NBXReportWarning()
        << "Mutex " << name_ << " was abandoned!" << std::endl;
    return;
  }
  if (checked && result == WAIT_TIMEOUT) throw NBXMutexBusyException(name_);
  const NBXString error = NBXSystemError::getLastErrorText();
  throw NBXMutexException("WaitForSingleObject failed, " + error, name_);
}

NBXMutexLock::NBXMutexLock(NBXMutex* mutex) : mutex_(mutex) { relock(); }

NBXMutexLock::~NBXMutexLock() {
  if (mutex_) mutex_->unlock();
}

void NBXMutexLock::relock() {
  if (mutex_) mutex_->lock();
}

NBXMutexException::NBXMutexException(const NBXString& message, const NBXString& name)
    : message_(message), name_(name) {}

void NBXMutexException::print(std::ostream& out) const {
  out << "Mutex";
  if (!name_.isEmpty()) out << " '" << name_ << "'";
  out << ": " << message_;
}
