/*
 * Runs a subclass's run() on a Win32 thread and lets other threads ask it to stop. start()
 * prepares the events and creates the thread suspended; entry() records the object in a
 * thread-local slot, calls run() and then finish(). The static waits find the object through that
 * slot and add its stop event to the caller's handles. A stop request is a flag plus an event: the
 * event wakes the wait, and checkStop() reads the flag and ends the thread.
 */
#include "system/sync/thread.h"

#include "base/class_name.h"
#include "base/exception.h"
#include "base/system_error.h"
#include "system/fd/fd_handler.h"
#include "system/log/err_log.h"
#include "system/log/report.h"
#include "system/sync/thread_data.h"
#include "system/sync/thread_exception.h"
#include "system/sync/vectored_handler.h"

#include <windows.h>
#include <process.h>

#include <new>
#include <ostream>
#include <typeinfo>
#include <vector>

namespace {

// Every input message kind of the system's message queue; the header's
// QS_ALLINPUT grows with the targeted Windows version.
constexpr DWORD kAllInput = 0x4FF;

// Made on first need and never destroyed: threads may still ask for it while
// statics are destroyed.
NBXThreadData& currentThreadSlot() {
  static NBXThreadData* slot = new NBXThreadData;
  return *slot;
}

void closeIfSet(void*& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

#pragma pack(push, 8)
// The field order and the 8-byte packing are the layout debuggers expect for a thread name, so
// neither may change.
struct ThreadNameInfo {
  DWORD type;  // 0x1000
  const char* name;
  DWORD threadId;
  DWORD flags;
};
#pragma pack(pop)

}  // namespace

NBXThread::NBXThread() = default;

NBXThread::~NBXThread() {
  closeIfSet(handle_);
  closeIfSet(stopEvent_);
  closeIfSet(initEvent_);
}

void NBXThread::start() {
  if (state_ == RUNNING)
    throw NBXThreadException("Can't start thread " + className() + " twice!");
  // Made here, on the starting thread, before the new thread can need it.
  NBXFDHandler::ensureRegistrySlot();
  // The events come first because prepareRestart() resets them, and because a failure here must
  // leave state_ as it was.
  createEvents();
  prepareRestart();
  finished_ = false;
  state_ = RUNNING;
  // Suspended until handle and id are stored, so that the thread never sees
  // them unset.
  unsigned id = 0;
  // Unlike _beginthread, _beginthreadex leaves the handle for its creator to close, so
  // waitForExit() can still wait on it after the thread has ended.
  const uintptr_t handle = _beginthreadex(nullptr, stackSize_, &NBXThread::entry, this,
                                          CREATE_SUSPENDED, &id);
  if (!handle) {
    state_ = NEW;
    throw NBXThreadException("_beginthreadex failed");
  }
  handle_ = reinterpret_cast<void*>(handle);
  threadId_ = id;
  ResumeThread(handle_);
}

void NBXThread::createEvents() {
  // Events from an earlier run are reused, so only missing ones are made.
  if (!stopEvent_) stopEvent_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!initEvent_) initEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!stopEvent_ || !initEvent_) throw NBXThreadException("CreateEvent failed");
}

// A thread started again must not inherit the previous run's stop request,
// init signal or thread handle.
void NBXThread::prepareRestart() {
  if (state_ == NEW) return;
  stopRequested_ = false;
  ResetEvent(stopEvent_);
  ResetEvent(initEvent_);
  closeIfSet(handle_);
}

void NBXThread::adoptCallingThread() {
  if (!stopEvent_) stopEvent_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!stopEvent_) throw NBXThreadException("CreateEvent failed");
  handle_ = GetCurrentThread();
  threadId_ = GetCurrentThreadId();
  finished_ = false;
  state_ = RUNNING;
  currentThreadSlot().set(this);
}

// The pseudo-handle is not closed; the thread no longer has this object as
// its current thread.
void NBXThread::releaseCallingThread() {
  handle_ = nullptr;
  // The slot belongs to the calling thread and is cleared only if it still names this object.
  if (current() == this) currentThreadSlot().set(nullptr);
}

unsigned __stdcall NBXThread::entry(void* self) {
  auto* thread = static_cast<NBXThread*>(self);
  // Set before run(), whose waits would otherwise find no current thread and ignore stop requests.
  currentThreadSlot().set(thread);
  try {
    thread->run();
  } catch (const NBXEndThreadException&) {
  } catch (const NBXException& e) {
    NBXReportError() << "Thread (" << thread->className() << ") failed, " << e << std::endl;
  } catch (const std::bad_alloc& e) {
    NBXReportError() << "Thread (" << thread->className() << ") failed, Out of memory! " << e.what()
                  << std::endl;
  } catch (const std::exception& e) {
    NBXReportError() << "Thread (" << thread->className() << ") failed, STL exception " << e.what()
                  << std::endl;
  } catch (...) {
    NBXReportError() << "Thread (" << thread->className() << ") failed, Unknown exception!"
                  << std::endl;
  }
  thread->finish();
  return 0;
}

void NBXThread::finish() {
  // With finished_ set, waits inside cleanup() are plain and checkStop() returns at once, so a
  // pending stop cannot cut the cleanup short.
  finished_ = true;
  state_ = ENDING;
  try {
    cleanup();
  } catch (const NBXException& e) {
    NBXReportError() << "Thread cleanup (" << className() << ") failed, " << e << std::endl;
  } catch (...) {
    NBXReportError() << "Thread cleanup (" << className() << ") failed, Unknown exception!"
                  << std::endl;
  }
  NBXFDHandler::releaseThreadRegistry();
  NBXErrLog::releaseThreadStream();
}

NBXString NBXThread::className() const { return runTimeClassName(typeid(*this)); }

void NBXThread::stop() {
  if (state_ != RUNNING || !handle_) return;
  // The flag must be set before the event. In the other order, the thread could wake, use up the
  // auto-reset event, find no request in checkStop() and go back to waiting.
  stopRequested_ = true;
  SetEvent(stopEvent_);
}

void NBXThread::waitForExit() {
  // A thread in ENDING may still be in cleanup(), so it is waited for like a running one.
  if (state_ == NEW || state_ == JOINED) return;
  if (WaitForSingleObject(handle_, INFINITE) == WAIT_FAILED)
    throw NBXThreadException("waitForExit: WaitForSingleObject failed");
  state_ = JOINED;
}

void NBXThread::stopAndWait() {
  stop();
  waitForExit();
}

void NBXThread::checkStop() {
  if (!stopRequested_ || finished_) return;
  // Leaving RUNNING before the throw makes the waits of destructors plain Win32 waits while the
  // stack unwinds.
  state_ = ENDING;
  if (exitByException_) throw NBXEndThreadException();
  // _endthreadex() does not return to entry(), so finish() has to run here. On the exception path
  // entry() calls it instead.
  finish();
  _endthreadex(0);
}

void NBXThread::signalInitDone() {
  if (!initEvent_) throw NBXThreadException("Thread not started");
  SetEvent(initEvent_);
}

void NBXThread::waitForInit() {
  if (!initEvent_) throw NBXThreadException("Thread not started");
  // The init event comes first because the lowest signalled index wins: a thread that signalled
  // and has already ended still counts as initialised.
  void* const handles[] = {initEvent_, handle_};
  const uint32_t result = waitForMultipleObjects(2, handles, INFINITE);
  if (result == 0) return;
  if (result == 1) {
    throw NBXThreadException(initError_.isEmpty()
                                 ? NBXString("Thread ended prematurely before initialization done")
                                 : initError_);
  }
  const NBXString error = NBXSystemError::getLastErrorText();
  throw NBXThreadException("WaitForMultipleObjects failed " + error);
}

bool NBXThread::isCurrentThread() const { return GetCurrentThreadId() == threadId_; }

NBXThread* NBXThread::current() { return static_cast<NBXThread*>(currentThreadSlot().get()); }

void NBXThread::setThreadName(const char* name) {
  // The handler must be in place before the raise, since it is what lets execution continue after
  // it.
  NBXVectoredHandler::install();
  const ThreadNameInfo info = {0x1000, name, GetCurrentThreadId(), 0};
  // The size is passed as a count of pointer-sized words: 24 / 8 = 3 in a 64-bit build, 16 / 4 = 4
  // in a 32-bit one.
  RaiseException(NBXVectoredHandler::kThreadNameException, 0, sizeof info / sizeof(ULONG_PTR),
                 reinterpret_cast<const ULONG_PTR*>(&info));
}

void NBXThread::pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

NBXThread* NBXThread::currentStopAware() {
  NBXThread* thread = current();
  // Null sends the caller to the plain Win32 wait: for foreign threads, and for threads that are
  // ending or finished.
  if (!thread || thread->finished_ || !thread->stopEvent_ || thread->state_ != RUNNING)
    return nullptr;
  return thread;
}

uint32_t NBXThread::waitForMultipleObjects(uint32_t count, void* const* handles,
                                           uint32_t milliseconds) {
  if (count == 1) return waitForSingleObject(handles[0], milliseconds);
  NBXThread* thread = currentStopAware();
  if (!thread) return WaitForMultipleObjects(count, handles, FALSE, milliseconds);
  return thread->waitOrStop(count, handles, milliseconds, "WaitForMultipleObjects failed ");
}

uint32_t NBXThread::waitForSingleObject(void* handle, uint32_t milliseconds) {
  NBXThread* thread = currentStopAware();
  if (!thread) return WaitForSingleObject(handle, milliseconds);
  return thread->waitOrStop(1, &handle, milliseconds, "WaitForSingleObject failed ");
}

// Waits on the stop event followed by the caller's handles.
uint32_t NBXThread::waitOrStop(uint32_t count, void* const* handles, uint32_t milliseconds,
                               const char* failure) {
  // The stop event takes index 0, so it wins over handles signalled at the same time. It also uses
  // one of the 64 places Win32 allows, which leaves callers 63, or 62 when messages are pumped.
  std::vector<HANDLE> waited(1, stopEvent_);
  waited.insert(waited.end(), handles, handles + count);
  const DWORD all = static_cast<DWORD>(waited.size());
  for (;;) {
    const DWORD result =
        pumpMessages_
            ? MsgWaitForMultipleObjectsEx(all, waited.data(), milliseconds, kAllInput,
                                          MWMO_ALERTABLE)
            : WaitForMultipleObjectsEx(all, waited.data(), FALSE, milliseconds, TRUE);
    if (result == WAIT_IO_COMPLETION) continue;
    if (result == WAIT_OBJECT_0) {
      // Returns if no stop is pending, and the wait then starts again.
      checkStop();
      continue;
    }
    // Shifts the index back past the stop event. With two caller handles all is 3: a result of 2
    // returns 1, the second handle, while 3 means window messages when pumping.
    if (result > WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + all) return result - WAIT_OBJECT_0 - 1;
    if (pumpMessages_ && result == WAIT_OBJECT_0 + all) {
      pumpMessages();
      continue;
    }
    if (result == WAIT_FAILED) {
      const NBXString error = NBXSystemError::getLastErrorText();
      throw NBXThreadException(failure + error);
    }
    return result;
  }
}
