/*
 * Follows a signal from set() to the poll or wait that takes it: on one thread, between two,
 * through a handler's loop, and in a thread that is being stopped. A poll that sees the signal
 * also uses it up, so a later poll tells whether an earlier step consumed it.
 */
#include "system/fd/event.h"

#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_event.h"
#include "system/sync/thread.h"

#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(EventTest, PollSeesASignalOnce) {
  NBXEvent event;
  EXPECT_FALSE(event.poll());
  event.set();
  EXPECT_TRUE(event.poll());
  EXPECT_FALSE(event.poll());
}

TEST(EventTest, WaitEndsWhenAnotherThreadSetsTheEvent) {
  Watchdog watchdog;
  NBXEvent event;
  HelperThread setter([&] {
    Sleep(50);
    event.set();
  });
  event.wait();
  EXPECT_FALSE(event.poll());
}

// How the hook treats a signal a handler delivers.
class HookedEvent : public NBXEvent {
public:
  enum class Hook { PASS_ON, CONSUME, FAIL };
  explicit HookedEvent(Hook hook) : hook_(hook) {}
  int signals = 0;

protected:
  // Only the base call leaves the signal for a later poll(): PASS_ON makes it, while CONSUME and
  // FAIL skip it, so poll() then gives false.
  void onSignal() override {
    ++signals;
    if (hook_ == Hook::PASS_ON) NBXEvent::onSignal();
    if (hook_ == Hook::FAIL) throw std::runtime_error("hook");
  }

private:
  Hook hook_;
};

TEST(EventTest, DeliveredSignalReachesTheWaiterUnlessTheHookConsumesIt) {
  Watchdog watchdog;
  const struct {
    HookedEvent::Hook hook;
    bool pending;
  } cases[] = {
      {HookedEvent::Hook::PASS_ON, true},
      {HookedEvent::Hook::CONSUME, false},
      {HookedEvent::Hook::FAIL, false},
  };
  for (const auto& c : cases) {
    NBXFDHandlerEvent handler;
    handler.makeDefault();
    HookedEvent event(c.hook);
    // Makes the event its own request: the handle the loop waits on is the one set() signals.
    event.setHandle(event.getEvent());
    event.set();
    handler.simpleMainLoop(-2);
    EXPECT_EQ(event.signals, 1);
    EXPECT_EQ(event.poll(), c.pending);
    event.setHandle(INVALID_HANDLE_VALUE);
  }
  NBXFDHandler::releaseThreadRegistry();
}

class WaitingThread : public NBXThread {
public:
  NBXEvent event;

protected:
  void run() override {
    // Lets waitForInit() return. Nobody sets the event, so only the stop can end the wait below.
    signalInitDone();
    event.wait();
  }
};

TEST(EventTest, WaitInsideAThreadEndsWhenTheThreadIsStopped) {
  Watchdog watchdog;
  WaitingThread thread;
  thread.setExitByException(true);
  thread.start();
  thread.waitForInit();
  thread.stopAndWait();
  EXPECT_EQ(thread.getState(), NBXThread::JOINED);
}

}  // namespace
