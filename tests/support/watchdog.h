// Test helpers that keep thread tests from hanging: a watchdog that ends the
// test program when a scope takes too long, and a helper thread that is
// always joined within a limit.
#ifndef TESTS_SUPPORT_WATCHDOG_H
#define TESTS_SUPPORT_WATCHDOG_H

#include <windows.h>

#include <cstdio>
#include <functional>
#include <utility>

// Ends the process with exit code 3 when it is not destroyed within the limit.
class Watchdog {
public:
  explicit Watchdog(DWORD limitMs = 10000) {
    CreateTimerQueueTimer(&timer_, nullptr, &Watchdog::expire, nullptr, limitMs, 0,
                          WT_EXECUTEONLYONCE);
  }
  ~Watchdog() { DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  static void CALLBACK expire(void*, BOOLEAN) {
    std::fputs("watchdog: the test hung\n", stderr);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
  }

  HANDLE timer_ = nullptr;
};

// Runs a function on a plain Win32 thread.
class HelperThread {
public:
  explicit HelperThread(std::function<void()> body) : body_(std::move(body)) {
    handle_ = CreateThread(nullptr, 0, &HelperThread::entry, this, 0, nullptr);
  }
  ~HelperThread() {
    join();
    CloseHandle(handle_);
  }
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;

  // Ends the test program when the thread does not end within the limit.
  void join(DWORD limitMs = 5000) {
    if (WaitForSingleObject(handle_, limitMs) == WAIT_OBJECT_0) return;
    std::fputs("watchdog: a helper thread hung\n", stderr);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
  }
  HANDLE handle() const { return handle_; }

private:
  static DWORD WINAPI entry(void* self) {
    static_cast<HelperThread*>(self)->body_();
    return 0;
  }

  std::function<void()> body_;
  HANDLE handle_;
};

#endif
