// NBXThread: base of the library's threads. A subclass supplies run(), and
// optionally cleanup(), which runs after run() however the thread ends.
//
//   class Worker : public NBXThread {
//     void run() override {
//       signalInitDone();
//       while (waitForSingleObject(work, INFINITE) == 0) ...;  // ends on stop
//     }
//   };
//   worker.start(); worker.waitForInit(); ...; worker.stopAndWait();
//
// Stops: another thread calls stop(); the thread itself ends, at its next
// stop-aware wait (waitForSingleObject, waitForMultipleObjects) or
// checkStop(). By default it ends there at once, through _endthreadex:
// destructors of the objects on its stack do NOT run, so locks it holds stay
// held. With setExitByException(true) the stop instead throws
// NBXEndThreadException, which unwinds run() and is swallowed by the
// thread's entry; prefer that for threads that hold locks or resources.
//
// Outside a running NBXThread the stop-aware waits are plain Win32 waits.
// Exceptions never leave a thread: they are reported to the error log.
// The owner stops and joins a started thread before destroying it, and never
// joins a thread from that thread itself.
#ifndef SYSTEM_SYNC_THREAD_H
#define SYSTEM_SYNC_THREAD_H

#include "base/string.h"

#include <atomic>
#include <cstdint>

class NBXThread {
public:
  enum State : uint32_t { NEW = 0, RUNNING = 1, ENDING = 2, JOINED = 3 };

  NBXThread();
  virtual ~NBXThread();
  NBXThread(const NBXThread&) = delete;
  NBXThread& operator=(const NBXThread&) = delete;

  // Starts run() on a new thread; does not wait for its initialisation.
  // Raises NBXThreadException while the thread is running, or when the
  // system cannot make it.
  virtual void start();
  // Waits for the thread's end, without limit.
  virtual void waitForExit();
  virtual void stop();
  virtual void stopAndWait();
  // On the thread itself: ends it when a stop was requested.
  virtual void checkStop();

  void setPumpMessages(bool pump) { pumpMessages_ = pump; }
  void setExitByException(bool exitByException) { exitByException_ = exitByException; }
  // 0 is the system's default.
  void setStackSize(uint32_t bytes) { stackSize_ = bytes; }
  // Set by the thread before it ends without initialising; waitForInit raises it.
  void setInitError(const NBXString& text) { initError_ = text; }

  // The init handshake: the thread signals, a starter waits (stop-aware)
  // until it did, or raises NBXThreadException when the thread ended first.
  void signalInitDone();
  void waitForInit();

  bool isCurrentThread() const;
  bool isRunning() const { return state_ == RUNNING; }
  State getState() const { return state_; }
  void* getHandle() const { return handle_; }
  uint32_t getThreadId() const { return threadId_; }

  // The calling thread's NBXThread, or null.
  static NBXThread* current();
  // Names the calling thread for a debugger.
  static void setThreadName(const char* name);
  // Removes, translates and dispatches the calling thread's pending window messages.
  static void pumpMessages();

  // Stop-aware waits: the index of the signalled handle (0-based), or the
  // Win32 result (WAIT_TIMEOUT...). Inside a running thread a failed wait
  // raises NBXThreadException, and a wait interrupted by an I/O completion
  // or (when pumping) window messages starts again with the whole timeout.
  static uint32_t waitForMultipleObjects(uint32_t count, void* const* handles,
                                         uint32_t milliseconds);
  static uint32_t waitForSingleObject(void* handle, uint32_t milliseconds);

protected:
  virtual void run() = 0;
  virtual void cleanup() {}

  // For a thread object that stands for the calling thread; the object lets
  // go of the thread before it is destroyed.
  void adoptCallingThread();
  void releaseCallingThread();

private:
  static unsigned __stdcall entry(void* self);
  static NBXThread* currentStopAware();

  NBXString className() const;
  void createEvents();
  void prepareRestart();
  void finish();
  uint32_t waitOrStop(uint32_t count, void* const* handles, uint32_t milliseconds,
                      const char* failure);

  void* handle_ = nullptr;
  void* stopEvent_ = nullptr;  // auto-reset
  void* initEvent_ = nullptr;  // manual reset
  uint32_t threadId_ = 0;
  std::atomic<bool> stopRequested_{false};
  bool finished_ = false;
  bool pumpMessages_ = false;
  uint32_t stackSize_ = 0;
  bool exitByException_ = false;
  NBXString initError_;
  std::atomic<State> state_{NEW};
};

#endif
