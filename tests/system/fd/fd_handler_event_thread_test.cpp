#include "system/fd/fd_handler_event_thread.h"
#include "system/fd/fd_randevous.h"

#include "tests/support/failure_text.h"
#include "tests/support/fd_test.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/spin.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t READ = NBXFDEvent::READ;
constexpr uint32_t WRITE = NBXFDEvent::WRITE;

// An access violation in this program's code.
__attribute__((noinline)) int readAddress(uintptr_t address) {
  // The volatile copy hides the constant address from the compiler, and the volatile read stays
  // although the caller drops its value.
  volatile uintptr_t at = address;
  return *reinterpret_cast<volatile int*>(at);
}

size_t threadsOfThisProcess() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  size_t count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

class FDHandlerEventThreadTest : public FDTest {
protected:
  // Auto-reset: a successful doneWithin() takes the signal, so the next one needs a new
  // SetEvent().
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
    // Delivery switched READ off, so it is asked for again here.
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
    // The first call faults before it reaches SetEvent(), so only a second notification can signal
    // done_.
    if (++notifications == 1) readAddress(0x10);
    SetEvent(done_);
  };
  request.setSocket(pair_.client);
  request.addEvents(READ);
  pair_.send(pair_.server, "abc");
  const DWORD start = GetTickCount();
  while (notifications == 0 && GetTickCount() - start < 5000) Sleep(5);
  // The counter goes up before the fault, so this pause gives the handler's thread time to deal
  // with the exception before READ is added again.
  Sleep(50);
  // The failed notification left READ off, and WinSock reports readable data
  // again only after a read.
  request.addEvents(READ);
  char first;
  // Takes the first of three bytes. The two left over make WinSock report the socket as readable
  // once more.
  recv(pair_.client, &first, 1, 0);
  ASSERT_TRUE(doneWithin(5000));
  EXPECT_EQ(notifications, 2);
  ASSERT_FALSE(log.reports().empty());
  // Compares only the beginning, since the rest of the exception's text holds addresses.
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

// A caller that knows only the thread's default handler and waits on it
// itself would take the dispatch thread's wake-ups and walk its list
// unlocked: refused, and the dispatch thread goes on delivering.
TEST_F(FDHandlerEventThreadTest, WaitingOnItThroughTheBaseIsRefused) {
  NBXFDHandlerEventThread handler;
  handler.makeDefault();
  RecordingRequest request;
  std::atomic<DWORD> notifiedOn{0};
  request.onNotify = [&](uint32_t) {
    drain(pair_.client);
    notifiedOn = GetCurrentThreadId();
    SetEvent(done_);
  };
  request.setSocket(pair_.client);
  request.addEvents(READ);
  NBXFDHandler& base = handler;
  std::vector<HANDLE> handles;
  const struct {
    const char* operation;
    std::function<void()> call;
  } calls[] = {
      {"collectHandles", [&] { base.collectHandles(handles); }},
      {"dispatchHandle", [&] { base.dispatchHandle(handler.getEvent()); }},
      {"simpleMainLoop", [&] { base.simpleMainLoop(100); }},
  };
  for (const auto& call : calls) {
    EXPECT_EQ(failureOf(call.call), std::string("NBXFDHandlerEventThread::") + call.operation +
                                        ": only its own thread waits and dispatches");
  }
  pair_.send(pair_.server, "abc");
  ASSERT_TRUE(doneWithin(5000));
  EXPECT_EQ(notifiedOn, handler.getThreadId());
}

// The owning thread changes the request as soon as it sees a notification,
// which lingers for a moment longer from round to round: the change lands
// inside the notification or at its end on the dispatch thread. Every byte
// sent must still be delivered, and nothing reported.
TEST_F(FDHandlerEventThreadTest, OwnerChangingTheRequestAsADeliveryEndsLosesNothing) {
  struct Case {
    const char* name;
    bool notifyReArms;
    std::function<void(RecordingRequest&, SOCKET)> change;
  };
  const Case cases[] = {
      {"re-armed by setEvents", false,
       [](RecordingRequest& request, SOCKET) { request.setEvents(READ); }},
      {"socket set again", true,
       [](RecordingRequest& request, SOCKET socket) { request.setSocket(socket); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLog log;
    auto handler = std::make_unique<NBXFDHandlerEventThread>();
    handler->makeDefault();
    RecordingRequest request;
    std::atomic<bool> delivered{false};
    std::atomic<int> round{0};
    request.onNotify = [&](uint32_t) {
      drain(pair_.client);
      if (c.notifyReArms) request.addEvents(READ);
      delivered = true;
      spinMicroseconds(round % 3 * 100);
    };
    request.setSocket(pair_.client);
    request.addEvents(READ);
    for (; round < 300; ++round) {
      pair_.send(pair_.server, "x");
      const DWORD start = GetTickCount();
      while (!delivered && GetTickCount() - start < 2000) YieldProcessor();
      ASSERT_TRUE(delivered) << "round " << round.load() << ": the byte was not delivered";
      delivered = false;
      c.change(request, pair_.client);
    }
    handler.reset();  // stops and joins the dispatch thread
    EXPECT_EQ(NBXFDHandler::threadRegistry()->getQueue(), std::vector<NBXFDRequest*>{&request});
    EXPECT_EQ(log.reports(), std::vector<std::string>{});
  }
}

// Threads that make one new handler their default at the same moment start
// its dispatch thread once: a second one would wait on the same event, and
// the handler's end, which stops one, would not return.
TEST_F(FDHandlerEventThreadTest, ThreadsMakingItTheirDefaultAtOnceStartOneDispatchThread) {
  constexpr int kThreads = 4;
  const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE end = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (int round = 0; round < 20; ++round) {
    ResetEvent(go);
    ResetEvent(end);
    auto handler = std::make_unique<NBXFDHandlerEventThread>();
    std::atomic<int> madeDefault{0};
    std::vector<std::unique_ptr<HelperThread>> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.push_back(std::make_unique<HelperThread>([&] {
        WaitForSingleObject(go, INFINITE);
        handler->makeDefault();
        ++madeDefault;
        WaitForSingleObject(end, INFINITE);
        NBXFDHandler::releaseThreadRegistry();
      }));
    }
    const size_t before = threadsOfThisProcess();
    SetEvent(go);
    while (madeDefault < kThreads) Sleep(0);
    const size_t dispatchThreads = threadsOfThisProcess() - before;
    SetEvent(end);
    threads.clear();
    if (dispatchThreads != 1) {
      // Their end would not return: they stay, waiting, with the handler.
      handler.release();
      ADD_FAILURE() << "round " << round << ": " << dispatchThreads << " dispatch threads";
      break;
    }
  }
  CloseHandle(go);
  CloseHandle(end);
}

}  // namespace
