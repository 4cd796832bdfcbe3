#include "system/fd/fd_handler_event_thread.h"

#include "tests/support/fd_test.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

constexpr uint32_t READ = NBXFDEvent::READ;
constexpr uint32_t WRITE = NBXFDEvent::WRITE;

// An access violation in this program's code.
__attribute__((noinline)) int readAddress(uintptr_t address) {
  volatile uintptr_t at = address;
  return *reinterpret_cast<volatile int*>(at);
}

class FDHandlerEventThreadTest : public FDTest {
protected:
  FDHandlerEventThreadTest() : done_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
  ~FDHandlerEventThreadTest() override { CloseHandle(done_); }

  bool doneWithin(DWORD ms) { return WaitForSingleObject(done_, ms) == WAIT_OBJECT_0; }

  HANDLE done_;
  loopback::Pair pair_;
};

TEST_F(FDHandlerEventThreadTest, NotifiesOnItsOwnThreadUntilItIsDestroyed) {
  auto handler = std::make_unique<NBXFDHandlerEventThread>();
  handler->makeDefault();
  RecordingRequest request;
  std::atomic<DWORD> notifiedOn{0};
  request.onNotify = [&](uint32_t) {
    notifiedOn = GetCurrentThreadId();
    drain(pair_.client);
    request.addEvents(READ);
    SetEvent(done_);
  };
  request.setSocket(pair_.client);
  request.addEvents(READ);
  pair_.send(pair_.server, "abc");
  ASSERT_TRUE(doneWithin(5000));
  EXPECT_EQ(notifiedOn, handler->getThreadId());
  EXPECT_NE(notifiedOn, GetCurrentThreadId());
  handler.reset();  // stops and joins the thread
  EXPECT_TRUE(request.isRegistered());  // back in this thread's queue
}

TEST_F(FDHandlerEventThreadTest, FaultInsideANotificationIsReportedAndTheThreadGoesOn) {
  ScopedEnvironment noDump("OPUDUMP", nullptr);
  MemoryLog log;
  NBXFDHandlerEventThread handler;
  handler.makeDefault();
  RecordingRequest request;
  std::atomic<int> notifications{0};
  request.onNotify = [&](uint32_t) {
    if (++notifications == 1) readAddress(0x10);
    SetEvent(done_);
  };
  request.setSocket(pair_.client);
  request.addEvents(READ);
  pair_.send(pair_.server, "abc");
  const DWORD start = GetTickCount();
  while (notifications == 0 && GetTickCount() - start < 5000) Sleep(5);
  Sleep(50);
  // The failed notification left READ off, and WinSock reports readable data
  // again only after a read.
  request.addEvents(READ);
  char first;
  recv(pair_.client, &first, 1, 0);
  ASSERT_TRUE(doneWithin(5000));
  EXPECT_EQ(notifications, 2);
  ASSERT_FALSE(log.reports().empty());
  EXPECT_EQ(log.reports().front().rfind(
                "ERROR libNBX|NBXFDRequest::callNotify returned with exception: Runtime exception "
                "ACCESS_VIOLATION",
                0),
            0u)
      << log.reports().front();
}

// The owning thread's mask changes reach the handler's registration while
// the dispatch thread reads the mask during its walk: neither may wait for
// the other.
TEST_F(FDHandlerEventThreadTest, MaskChangesWhileTheThreadDeliversDoNotDeadlock) {
  auto handler = std::make_unique<NBXFDHandlerEventThread>();
  handler->makeDefault();
  RecordingRequest request;
  std::atomic<int> reads{0};
  request.onNotify = [&](uint32_t events) {
    if (!(events & READ)) return;
    drain(pair_.client);
    ++reads;
    request.addEvents(READ);
  };
  request.setSocket(pair_.client);
  request.addEvents(READ);
  loopback::setNonBlocking(pair_.server);
  std::atomic<bool> sending{true};
  HelperThread peer([&] {
    while (sending) {
      pair_.send(pair_.server, "x");
      Sleep(0);
    }
  });
  for (int round = 0; round < 2000; ++round) {
    request.addEvents(WRITE);
    request.removeEvents(WRITE);
  }
  sending = false;
  peer.join();
  handler.reset();  // stops and joins the dispatch thread
  EXPECT_GT(reads, 0);
}

}  // namespace
