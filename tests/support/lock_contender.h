// A second thread that takes a lock and signals when it got it, to show
// whether the test's own thread holds it.
#ifndef TESTS_SUPPORT_LOCK_CONTENDER_H
#define TESTS_SUPPORT_LOCK_CONTENDER_H

#include "tests/support/watchdog.h"

#include <windows.h>

// Lock is the scope lock of Target (NBXMutexLock for NBXMutex...).
template <class Lock, class Target>
class LockContender {
public:
  explicit LockContender(Target* target)
      : entered_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        thread_([this, target] {
          Lock hold(target);
          SetEvent(entered_);
        }) {}
  ~LockContender() {
    thread_.join();
    CloseHandle(entered_);
  }
  LockContender(const LockContender&) = delete;
  LockContender& operator=(const LockContender&) = delete;

  bool enteredWithin(DWORD ms) { return WaitForSingleObject(entered_, ms) == WAIT_OBJECT_0; }

private:
  HANDLE entered_;
  HelperThread thread_;
};

#endif
