/*
 * Checks the life of a thread object: start, the init handshake, stop-aware waits, ending, joining
 * and starting again, and the reports for failures in run() and cleanup(). Worker runs a body
 * given by the test and records what the thread saw, while events hold that body at a known point.
 * Most tests follow one order: start, waitForInit where the body must have got somewhere, stop, a
 * wait with a limit, then waitForExit to join. The last test adopts a thread that already runs
 * instead of starting one.
 */
#include "system/sync/thread.h"
#include "system/sync/thread_exception.h"
#include "system/sync/thread_first.h"

#include "tests/support/memory_log.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

namespace threadtest {

// A thread whose run is given by the test; it records what the thread saw.
class Worker : public NBXThread {
public:
  explicit Worker(std::function<void(Worker&)> body) : body_(std::move(body)) {}
  // Joins here and not in the base class, because the thread may still be using body_ and the
  // overrides of this class. A worker that was never started has no handle and is left alone.
  ~Worker() override {
    if (getHandle()) stopAndWait();
  }

  // The thread ended within the limit (the watchdog of every join).
  bool endsWithin(DWORD ms) { return WaitForSingleObject(getHandle(), ms) == WAIT_OBJECT_0; }

  // Written by the worker thread and read by the test, hence atomic.
  std::atomic<bool> cleanedUp{false};
  std::atomic<bool> sawItselfCurrent{false};

protected:
  void run() override {
    sawItselfCurrent = current() == this && isCurrentThread();
    body_(*this);
  }
  void cleanup() override { cleanedUp = true; }

private:
  std::function<void(Worker&)> body_;
};

// A thread whose cleanup fails.
class FailingCleanup : public NBXThread {
public:
  explicit FailingCleanup(bool familyFailure) : familyFailure_(familyFailure) {}

protected:
  void run() override {}
  void cleanup() override {
    // True throws from the library's own exception family, whose text gets into the report. False
    // throws an int, which only a catch-all handler can take.
    if (familyFailure_) throw NBXIllegalArgumentException("c");
    throw 5;
  }

private:
  bool familyFailure_;
};

}  // namespace threadtest

namespace {

using threadtest::FailingCleanup;
using threadtest::Worker;

// An event that no one sets unless the test says so.
struct Event {
  // With manual reset the event stays set after a wait, so later waits on it succeed as well.
  explicit Event(bool manualReset = true)
      : handle(CreateEventA(nullptr, manualReset, FALSE, nullptr)) {}
  ~Event() { CloseHandle(handle); }
  HANDLE handle;
};

// Set while a local of run() is alive.
struct LocalAlive {
  explicit LocalAlive(std::atomic<bool>* alive) : alive(alive) { *alive = true; }
  // Runs only if the stack is unwound, so a flag that is still true after the thread's end shows
  // that the destructor was skipped.
  ~LocalAlive() { *alive = false; }
  std::atomic<bool>* alive;
};

TEST(ThreadTest, WaitsOutsideAThreadArePlainWaits) {
  Event first;
  Event second;
  HANDLE both[] = {first.handle, second.handle};
  EXPECT_EQ(NBXThread::current(), nullptr);
  EXPECT_EQ(NBXThread::waitForSingleObject(first.handle, 20), WAIT_TIMEOUT);
  EXPECT_EQ(NBXThread::waitForMultipleObjects(2, both, 20), WAIT_TIMEOUT);
  SetEvent(second.handle);
  // The result is the index of the handle that was set, and the second handle has index 1.
  EXPECT_EQ(NBXThread::waitForMultipleObjects(2, both, 20), 1u);
}

// How a stopped thread meets its stop, and whether it unwinds its stack.
TEST(ThreadTest, StopEndsTheThreadAtItsWaitOrCheck) {
  // Pairs both ways of ending with both ways of noticing a stop.
  struct Case {
    bool exitByException;
    bool polls;  // checkStop in a loop instead of a stop-aware wait
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "exitByException=" << c.exitByException
                                    << " polls=" << c.polls);
    Watchdog watchdog;
    Event never;
    std::atomic<bool> localAlive{false};
    std::atomic<bool> returned{false};
    Worker worker([&](Worker& self) {
      LocalAlive local(&localAlive);
      // Signalled after the local exists, so once waitForInit returns the stop is sure to meet a
      // thread that has something to unwind.
      self.signalInitDone();
      if (c.polls) {
        for (;;) {
          self.checkStop();
          Sleep(1);
        }
      }
      NBXThread::waitForSingleObject(never.handle, INFINITE);
      // Reached only if the wait returned to its caller, which a stop must not let happen.
      returned = true;
    });
    worker.setExitByException(c.exitByException);
    worker.start();
    worker.waitForInit();
    EXPECT_TRUE(worker.isRunning());
    worker.stop();
    ASSERT_TRUE(worker.endsWithin(5000));
    // The finished thread stays in ENDING until waitForExit joins it and moves it on to JOINED.
    EXPECT_EQ(worker.getState(), NBXThread::ENDING);
    worker.waitForExit();
    EXPECT_EQ(worker.getState(), NBXThread::JOINED);
    EXPECT_TRUE(worker.cleanedUp);
    EXPECT_TRUE(worker.sawItselfCurrent);
    EXPECT_FALSE(returned);
    // Ending through _endthreadex skips the destructors of run's locals.
    EXPECT_EQ(localAlive, !c.exitByException);
  }
}

TEST(ThreadTest, WaitInsideAThreadGivesTheCallersIndex) {
  Watchdog watchdog;
  Event first;
  Event second;
  // 99 is neither an index of the two handles nor WAIT_TIMEOUT, so a value that was never assigned
  // is noticed.
  std::atomic<uint32_t> result{99};
  std::atomic<uint32_t> timedOut{0};
  Worker worker([&](Worker&) {
    HANDLE both[] = {first.handle, second.handle};
    timedOut = NBXThread::waitForMultipleObjects(2, both, 10);
    SetEvent(second.handle);
    // Only the second event is set, so the wait must give 1, the position in the caller's own
    // array.
    result = NBXThread::waitForMultipleObjects(2, both, INFINITE);
  });
  worker.start();
  ASSERT_TRUE(worker.endsWithin(5000));
  worker.waitForExit();
  EXPECT_EQ(timedOut, WAIT_TIMEOUT);
  EXPECT_EQ(result, 1u);
}

// QueueUserAPC passes a single number, so the flag travels as its address.
void CALLBACK setFlag(ULONG_PTR flag) { *reinterpret_cast<std::atomic<bool>*>(flag) = true; }

TEST(ThreadTest, IoCompletionRestartsTheWait) {
  Watchdog watchdog;
  Event wanted;
  std::atomic<bool> apcRan{false};
  std::atomic<uint32_t> result{99};
  Worker worker([&](Worker& self) {
    self.signalInitDone();
    result = NBXThread::waitForSingleObject(wanted.handle, INFINITE);
  });
  worker.start();
  worker.waitForInit();
  // A queued call runs only while its thread is in an alertable wait, and it makes the system wait
  // return early. The wait under test has to begin again and not hand that to its caller.
  QueueUserAPC(&setFlag, worker.getHandle(), reinterpret_cast<ULONG_PTR>(&apcRan));
  // Still running after 200 ms, so the queued call did not end the wait.
  EXPECT_FALSE(worker.endsWithin(200));
  SetEvent(wanted.handle);
  ASSERT_TRUE(worker.endsWithin(5000));
  worker.waitForExit();
  EXPECT_TRUE(apcRan);
  EXPECT_EQ(result, 0u);
}

// Counts WM_APP messages delivered to a message-only window.
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The sender puts the address of its counter into wParam, so the window procedure needs no
  // global.
  if (message == WM_APP) ++*reinterpret_cast<std::atomic<int>*>(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(ThreadTest, PumpingWaitDispatchesMessages) {
  Watchdog watchdog;
  Event wanted;
  std::atomic<int> delivered{0};
  std::atomic<HWND> window{nullptr};
  Worker worker([&](Worker& self) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &countingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ThreadTestSink";
    RegisterClassA(&windowClass);
    // A window belongs to the thread that created it, and only that thread can dispatch its posted
    // messages or destroy it. The worker is blocked in its wait by then, so the count can rise
    // only if the wait itself pumps.
    window = CreateWindowExA(0, "ThreadTestSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, nullptr);
    self.signalInitDone();
    NBXThread::waitForSingleObject(wanted.handle, INFINITE);
    DestroyWindow(window);
  });
  worker.setPumpMessages(true);
  worker.start();
  worker.waitForInit();
  ASSERT_NE(window.load(), nullptr);
  PostMessageA(window, WM_APP, reinterpret_cast<WPARAM>(&delivered), 0);
  // Checks every 10 ms, up to 500 times, so a message that never arrives fails after about 5
  // seconds.
  for (int i = 0; i < 500 && delivered == 0; ++i) Sleep(10);
  EXPECT_EQ(delivered, 1);
  SetEvent(wanted.handle);
  ASSERT_TRUE(worker.endsWithin(5000));
  worker.waitForExit();
}

TEST(ThreadTest, StartingARunningThreadTwiceIsRefused) {
  Watchdog watchdog;
  Event never;
  Worker worker([&](Worker&) { NBXThread::waitForSingleObject(never.handle, INFINITE); });
  worker.start();
  try {
    // The body waits on an event that is never set, so the first run is certain to be still going.
    worker.start();
    ADD_FAILURE() << "second start accepted";
  } catch (const NBXThreadException& e) {
    EXPECT_STREQ(e.what(), "Can't start thread class threadtest::Worker twice!");
  }
  worker.stop();
  ASSERT_TRUE(worker.endsWithin(5000));
  worker.waitForExit();
}

TEST(ThreadTest, StartedAgainAfterAStopItRunsUntilTheNextStop) {
  Watchdog watchdog;
  Event never;
  Worker worker([&](Worker& self) {
    self.signalInitDone();
    NBXThread::waitForSingleObject(never.handle, INFINITE);
  });
  for (int run = 0; run < 2; ++run) {
    worker.start();
    worker.waitForInit();
    // On the second pass this shows that the earlier stop request is gone. If it were kept, the
    // wait in the body would end at once.
    EXPECT_FALSE(worker.endsWithin(100)) << run;
    worker.stop();
    ASSERT_TRUE(worker.endsWithin(5000));
    worker.waitForExit();
  }
}

TEST(ThreadTest, ThreadEndingBeforeInitFailsTheInitWait) {
  struct Case {
    const char* initError;
    const char* text;
  } cases[] = {
      {"", "Thread ended prematurely before initialization done"},
      {"no socket", "no socket"},
  };
  for (const Case& c : cases) {
    Watchdog watchdog;
    // The body returns without signalInitDone, so waitForInit must throw instead of waiting on. It
    // uses the text set here, or its own text when this one is empty.
    Worker worker([&](Worker& self) { self.setInitError(c.initError); });
    worker.start();
    try {
      worker.waitForInit();
      ADD_FAILURE() << "no failure";
    } catch (const NBXThreadException& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    ASSERT_TRUE(worker.endsWithin(5000));
    worker.waitForExit();
  }
}

TEST(ThreadTest, InitHandshakeNeedsAStartedThread) {
  Worker worker([](Worker&) {});
  // Neither side of the handshake works before start().
  EXPECT_THROW(worker.signalInitDone(), NBXThreadException);
  EXPECT_THROW(worker.waitForInit(), NBXThreadException);
  worker.waitForExit();  // a new thread has nothing to wait for
  EXPECT_EQ(worker.getState(), NBXThread::NEW);
}

TEST(ThreadTest, FailuresOfRunAreReportedAndTheThreadEndsNormally) {
  struct Case {
    std::function<void()> fail;
    const char* report;
  } cases[] = {
      {[] { throw NBXIllegalStateException("broken"); },
       "ERROR |Thread (class threadtest::Worker) failed, Illegal State Exception, broken"},
      {[] { throw std::bad_alloc(); },
       "ERROR |Thread (class threadtest::Worker) failed, Out of memory! std::bad_alloc"},
      {[] { throw std::runtime_error("stl"); },
       "ERROR |Thread (class threadtest::Worker) failed, STL exception stl"},
      {[] { throw 5; }, "ERROR |Thread (class threadtest::Worker) failed, Unknown exception!"},
      {[] { throw NBXEndThreadException(); }, nullptr},
  };
  for (const Case& c : cases) {
    Watchdog watchdog;
    // Declared before the worker and so destroyed after it, which keeps the log in place for as
    // long as the thread can report.
    MemoryLog log;
    Worker worker([&](Worker&) { c.fail(); });
    worker.start();
    ASSERT_TRUE(worker.endsWithin(5000));
    worker.waitForExit();
    EXPECT_TRUE(worker.cleanedUp);
    EXPECT_EQ(log.reports(), c.report ? std::vector<std::string>{c.report}
                                      : std::vector<std::string>{});
  }
}

TEST(ThreadTest, FailuresOfCleanupAreReported) {
  struct Case {
    bool familyFailure;
    const char* report;
  } cases[] = {
      {true, "ERROR |Thread cleanup (class threadtest::FailingCleanup) failed, Illegal Argument Exception, c"},
      {false, "ERROR |Thread cleanup (class threadtest::FailingCleanup) failed, Unknown exception!"},
  };
  for (const Case& c : cases) {
    Watchdog watchdog;
    MemoryLog log;
    FailingCleanup thread(c.familyFailure);
    thread.start();
    // This class has no endsWithin, so the limit is set on the handle directly. It keeps the join
    // below from hanging.
    ASSERT_EQ(WaitForSingleObject(thread.getHandle(), 5000), WAIT_OBJECT_0);
    thread.waitForExit();
    EXPECT_EQ(log.reports(), std::vector<std::string>{c.report});
  }
}

TEST(ThreadTest, NamingAThreadWithoutADebuggerDoesNothing) {
  Watchdog watchdog;
  NBXThread::setThreadName("main");
  Worker worker([](Worker&) { NBXThread::setThreadName("worker"); });
  worker.start();
  ASSERT_TRUE(worker.endsWithin(5000));
  worker.waitForExit();
  EXPECT_TRUE(worker.cleanedUp);
}

TEST(ThreadFirstTest, AdoptedThreadAnswersStops) {
  Watchdog watchdog;
  Event ready;
  Event never;
  // Points to an object on the helper's stack. It is valid from the ready event until the stop
  // lets the helper leave its block, so the test must not use it after stop().
  NBXThreadFirst* adopted = nullptr;
  bool ended = false;
  bool currentWhileAdopted = false;
  // Starts as true, so the false expected at the end proves that the helper got past the block.
  bool currentAfterwards = true;
  HelperThread helper([&] {
    {
      NBXThreadFirst first;
      // The stop must come back as an exception that this function can catch. Ending the thread
      // outright would skip the checks that follow.
      first.setExitByException(true);
      first.start();
      currentWhileAdopted = NBXThread::current() == &first && first.isCurrentThread();
      adopted = &first;
      // Set only after the pointer is stored, so the test reads it once it is valid.
      SetEvent(ready.handle);
      try {
        NBXThread::waitForSingleObject(never.handle, INFINITE);
      } catch (const NBXEndThreadException&) {
        ended = true;
      }
    }
    // Read after the block, when the destructor of the adopted object has run and the thread must
    // no longer count as one of the library's.
    currentAfterwards = NBXThread::current() != nullptr;
  });
  ASSERT_EQ(WaitForSingleObject(ready.handle, 5000), WAIT_OBJECT_0);
  adopted->stop();
  helper.join();
  EXPECT_TRUE(currentWhileAdopted);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(currentAfterwards);
}

}  // namespace
