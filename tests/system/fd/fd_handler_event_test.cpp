/*
 * Drives the event-based handler with loopback sockets and event handles and checks what its
 * requests were told. A request gets a socket or a handle, the test makes it ready, and
 * simpleMainLoop() runs on the test's own thread while the request records what is delivered. The
 * loop's argument decides when it returns: after that many milliseconds, after one dispatch for
 * -2, while -1 is used where a failure or the handler's own end must stop it. Socket requests
 * share the handler's one event; handle requests are waited on directly.
 */
#include "system/fd/fd_handler_event.h"
#include "system/fd/fd_randevous.h"
#include "system/time/tick_count.h"

#include "tests/support/fd_test.h"
#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t READ = NBXFDEvent::READ;
constexpr uint32_t WRITE = NBXFDEvent::WRITE;
constexpr uint32_t CLOSE = NBXFDEvent::CLOSE;

class FDHandlerEventTest : public FDTest {};

// Pumps the handler in short loops until the request was told of the event.
bool pumpUntil(NBXFDHandlerEvent& handler, const RecordingRequest& request, uint32_t event) {
  // The unsigned difference stays right when GetTickCount() wraps. After 5000 ms the pumping gives
  // up, and the last check returns false.
  const DWORD start = GetTickCount();
  while (!request.sawEvent(event) && GetTickCount() - start < 5000) handler.simpleMainLoop(50);
  return request.sawEvent(event);
}

DWORD elapsedMs(DWORD start) { return GetTickCount() - start; }

TEST_F(FDHandlerEventTest, DeliversReadinessOfTheDefaultHandlersSockets) {
  loopback::Pair pair;
  NBXFDHandlerEvent handler;
  // Comes before the request is made, because a request built without a handler goes to the
  // default one.
  handler.makeDefault();
  RecordingRequest request;
  request.setSocket(pair.client);
  request.addEvents(READ);
  pair.send(pair.server, "abc");
  handler.simpleMainLoop(-2);
  EXPECT_EQ(request.delivered, (std::vector<uint32_t>{READ}));
  EXPECT_EQ(request.getEvents(), 0u);  // one-shot
  EXPECT_EQ(drain(pair.client), "abc");
}

// WinSock still knows the request with CLOSE (a disabled request keeps its
// registration); its own mask lacks CLOSE.
TEST_F(FDHandlerEventTest, CloseIsDeliveredOnceTheDataAreReadAlthoughTheMaskLacksIt) {
  loopback::Pair pair;
  NBXFDHandlerEvent handler;
  RecordingRequest request(&handler);
  bool closeWithUnreadData = false;
  // Counts the unread bytes before draining them, so a CLOSE delivered ahead of the data is
  // noticed. The drain is also what allows the held-back CLOSE to follow.
  request.onNotify = [&](uint32_t events) {
    u_long unread = 0;
    ioctlsocket(pair.client, FIONREAD, &unread);
    if ((events & CLOSE) && unread > 0) closeWithUnreadData = true;
    drain(pair.client);
  };
  request.setSocket(pair.client);
  request.addEvents(READ | CLOSE);
  request.setDisabled(true);
  request.setEvents(READ);
  pair.send(pair.server, "abc");
  pair.closeServer();
  EXPECT_TRUE(pumpUntil(handler, request, CLOSE));
  EXPECT_FALSE(closeWithUnreadData);
  EXPECT_EQ(request.delivered.front() & READ, READ);
}

TEST_F(FDHandlerEventTest, EventsTheRequestDoesNotWantAreReported) {
  MemoryLog log;
  loopback::Pair pair;
  NBXFDHandlerEvent handler;
  RecordingRequest request(&handler);
  request.setSocket(pair.client);
  request.addEvents(READ);
  request.setDisabled(true);
  request.setEvents(WRITE);  // WinSock still reports READ
  pair.send(pair.server, "abc");
  handler.simpleMainLoop(300);
  EXPECT_TRUE(request.delivered.empty());
  EXPECT_EQ(log.reports(),
            (std::vector<std::string>{"WARNING libNBX|processEvent: Unhandled event 1"}));
}

TEST_F(FDHandlerEventTest, WaitsOnTheEventOnceAndOnEveryHandle) {
  loopback::Pair pair;
  NBXFDHandlerEvent handler;
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  RecordingRequest firstHandle(&handler), socketA(&handler), socketB(&handler),
      secondHandle(&handler);
  firstHandle.setHandle(first);
  socketA.setSocket(pair.client);
  socketA.addEvents(READ);
  socketB.setSocket(pair.server);
  socketB.addEvents(READ);
  secondHandle.setHandle(second);
  std::vector<HANDLE> handles;
  handler.collectHandles(handles);
  // Four requests give three handles: both sockets are served by the handler's own event, listed
  // once at the place of the first socket, between the two plain handles.
  EXPECT_EQ(handles, (std::vector<HANDLE>{first, handler.getEvent(), second}));

  SetEvent(second);
  // Dispatches without a wait. A handle request has no socket events to name, so it is told 0.
  handler.dispatchHandle(second);
  EXPECT_EQ(secondHandle.delivered, (std::vector<uint32_t>{0}));
  EXPECT_TRUE(firstHandle.delivered.empty());
  CloseHandle(first);
  CloseHandle(second);
}

// The loop's answer to each length of time, with nothing or a handle to wait on.
TEST_F(FDHandlerEventTest, MainLoopKeepsToItsTime) {
  struct Case {
    const char* name;
    int32_t ms;
    bool handle;
    bool signalled;
    // The timed cases ask for 300 ms but accept 250, which leaves room for the coarse steps of
    // GetTickCount().
    DWORD atLeast;
    DWORD atMost;
    size_t notifications;
  };
  const Case cases[] = {
      {"one pass, nothing to wait for", 0, false, false, 0, 100, 0},
      {"nothing to wait for, yet time to pass", 300, false, false, 250, 2000, 0},
      {"until one dispatch", -2, true, true, 0, 1000, 1},
      {"a handle that stays quiet", 300, true, false, 250, 2000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NBXFDHandlerEvent handler;
    HANDLE event = CreateEventA(nullptr, TRUE, c.signalled, nullptr);
    RecordingRequest request(&handler);
    if (c.handle) request.setHandle(event);
    const DWORD start = GetTickCount();
    handler.simpleMainLoop(c.ms);
    EXPECT_GE(elapsedMs(start), c.atLeast);
    EXPECT_LE(elapsedMs(start), c.atMost);
    EXPECT_EQ(request.delivered.size(), c.notifications);
    CloseHandle(event);
  }
}

TEST_F(FDHandlerEventTest, MainLoopDeadlineHoldsAcrossThe32BitTickWrap) {
  // Static, so the lambda below can use it without a capture and still convert to a plain function
  // pointer.
  static int64_t offsetMicros;
  // Shifts the clock to 150 ms before its millisecond count reaches 2^32. With GetTickCount64() at
  // 1000000 the offset is (4294967146 - 1000000) * 1000 = 4293967146000 microseconds. The 300 ms
  // loop then crosses the wrap about halfway.
  offsetMicros = (int64_t((1ull << 32) - 150) - int64_t(GetTickCount64())) * 1000;
  NBXTickCount::setSource([] { return uint64_t(int64_t(GetTickCount64() * 1000) + offsetMicros); });
  NBXFDHandlerEvent handler;
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  RecordingRequest request(&handler);
  request.setHandle(event);
  // Measured with the system's tick count, which the shifted source does not touch.
  const DWORD start = GetTickCount();
  handler.simpleMainLoop(300);
  NBXTickCount::setSource(nullptr);
  EXPECT_GE(elapsedMs(start), 250u);
  EXPECT_LE(elapsedMs(start), 2000u);
  CloseHandle(event);
}

TEST_F(FDHandlerEventTest, FailedWaitIsReported) {
  MemoryLog log;
  NBXFDHandlerEvent handler;
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  RecordingRequest request(&handler);
  request.setHandle(event);
  // Closed while the request still names it, so the wait fails with ERROR_INVALID_HANDLE. The loop
  // has to return on that failure, as nothing else would end it.
  CloseHandle(event);
  handler.simpleMainLoop(-1);
  EXPECT_EQ(log.reports(), (std::vector<std::string>{"ERROR libNBX|WaitForMultipleObjects, e=" +
                                                     std::to_string(ERROR_INVALID_HANDLE)}));
}

// KeptAfterDelete counts the delete, and the test calls its release() only after the loop has
// returned.
class DoomedHandler : public NBXFDHandlerEvent, public KeptAfterDelete {};

TEST_F(FDHandlerEventTest, HandlerDestroyedInsideANotificationIsNotTouchedAgain) {
  loopback::Pair pair;
  auto* handler = new DoomedHandler;
  RecordingRequest first(handler), second(handler);
  // Whichever request is notified first deletes the handler. A second notification would delete it
  // again, so the deliveries of both must add up to one.
  first.onNotify = [&](uint32_t) { delete handler; };
  second.onNotify = first.onNotify;
  first.setSocket(pair.client);
  first.addEvents(READ);
  second.setSocket(pair.server);
  second.addEvents(READ);
  pair.send(pair.server, "a");
  pair.send(pair.client, "b");
  // Both sockets must be readable before the loop starts, so that the delete happens while the
  // other request still has an event due.
  loopback::waitReady(pair.client, false, 2000);
  loopback::waitReady(pair.server, false, 2000);
  handler->simpleMainLoop(-1);
  EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
  KeptAfterDelete::release();
  EXPECT_EQ(first.delivered.size() + second.delivered.size(), 1u);
  EXPECT_FALSE(first.isRegistered());
  EXPECT_FALSE(second.isRegistered());
}

}  // namespace
