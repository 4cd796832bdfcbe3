/*
 * Drives single requests by hand, with a fake registry in place of a handler. A typical test sets
 * a socket and a mask, calls callNotify as a handler would, and compares the fake's log of add,
 * change and remove. The numbers in that log are masks: READ counts 1, WRITE 2 and CLOSE 8, so
 * "change 11" means all three. A request registers once it has both a socket and a mask, and it
 * holds back mask changes made inside a serialised notification until that ends. The wait tests
 * use a real event and real loopback sockets.
 */
#include "system/fd/fd_request.h"
#include "system/fd/fd_request_callback.h"
#include "system/fd/fd_handler.h"
#include "system/fd/fd_randevous.h"

#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SOCKET kSocket = 100;  // never used as a real socket here
constexpr uint32_t READ = NBXFDEvent::READ;
constexpr uint32_t WRITE = NBXFDEvent::WRITE;
constexpr uint32_t CLOSE = NBXFDEvent::CLOSE;

// Records what requests tell it: "add 3", "change 1", "remove 0", each with
// the request's mask as the registry sees it.
class FakeRegistry : public NBXFDAsyncRegistry {
public:
  void addRequest(NBXFDRequest* request) override { note("add", request); }
  void removeRequest(NBXFDRequest* request) override { note("remove", request); }
  void changeRequest(NBXFDRequest* request) override { note("change", request); }

  std::vector<std::string> calls;

private:
  // Reads the mask at the moment of the call, so the log also shows whether a request changed its
  // mask before or after telling the registry.
  void note(const char* what, NBXFDRequest* request) {
    calls.push_back(std::string(what) + " " + std::to_string(request->getEvents()));
  }
};

// A request that registers with the registry the test names and runs the
// test's notification.
class Request : public NBXFDRequest {
public:
  explicit Request(NBXFDAsyncRegistry* registry, bool serialized = true) : registry_(registry) {
    setSerializedNotify(serialized);
  }

  NBXFDAsyncRegistry* getHandler() override { return registry_; }
  // The depth goes above 1 only if a notification starts while another is still running, and
  // maxDepth keeps that for the test to see afterwards.
  void notify(SOCKET socket, uint32_t events) override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    delivered.push_back(events);
    notifiedSocket = socket;
    if (onNotify) onNotify(events);
    --depth;
  }

  NBXFDAsyncRegistry* registry_;
  std::function<void(uint32_t)> onNotify;
  std::vector<uint32_t> delivered;
  SOCKET notifiedSocket = INVALID_SOCKET;
  int depth = 0;
  int maxDepth = 0;
};

// Its notification may delete it, so it touches nothing after the test's code.
class Victim : public Request, public KeptAfterDelete {
public:
  using Request::Request;
  void notify(SOCKET, uint32_t events) override { onNotify(events); }
};

using Calls = std::vector<std::string>;

TEST(FDRequestTest, RegistersWhileItHasASocketAndAMask) {
  // The registry is declared before the request and so outlives it, which matters because a
  // request still registered reports its removal on destruction.
  FakeRegistry registry;
  Request request(&registry);
  request.setSocket(kSocket);
  EXPECT_FALSE(request.isRegistered());
  request.addEvents(READ);
  request.addEvents(WRITE);
  request.addEvents(READ);  // no change of the mask: the registry is not told
  // Returns only the bits that were really set: the mask is 3, bits 1 and 8 are asked for, so 1
  // comes back and 2 stays.
  EXPECT_EQ(request.removeEvents(READ | CLOSE), READ);
  EXPECT_EQ(request.removeEvents(READ), 0u);
  request.removeEvents(WRITE);
  EXPECT_FALSE(request.isRegistered());
  EXPECT_EQ(registry.calls, (Calls{"add 1", "change 3", "change 2", "remove 0"}));
}

TEST(FDRequestTest, ConstructedWithSocketAndMaskRegistersWithTheThreadRegistry) {
  NBXFDRequestCallback request(kSocket, READ, nullptr, nullptr);
  EXPECT_TRUE(request.isRegistered());
  const std::vector<NBXFDRequest*>& queue = NBXFDHandler::threadRegistry()->getQueue();
  // Counts this one request instead of comparing the whole queue, so other entries of the thread
  // do not matter.
  EXPECT_EQ(std::count(queue.begin(), queue.end(), &request), 1);
}

TEST(FDRequestTest, DeliveryIsOneShotAndNeverReentered) {
  FakeRegistry registry;
  Request request(&registry);
  request.setSocket(kSocket);
  request.setEvents(READ | WRITE | CLOSE);
  // Drops the "add 11" of the setup, so that what follows is the work of the delivery alone.
  registry.calls.clear();
  // The CLOSE that arrives during READ is kept and delivered once this call has returned, hence
  // two deliveries at a depth of 1. The test for READ at the top stops the second run from arming
  // again.
  request.onNotify = [&](uint32_t events) {
    if (events != READ) return;
    EXPECT_EQ(request.getEvents(), READ | WRITE | CLOSE);  // as the registry knows it
    request.callNotify(CLOSE);                              // arrives meanwhile
    request.addEvents(READ);                                // re-armed
    EXPECT_TRUE(registry.calls.empty());
  };
  request.callNotify(READ);
  EXPECT_EQ(request.delivered, (std::vector<uint32_t>{READ, CLOSE}));
  EXPECT_EQ(request.maxDepth, 1);
  EXPECT_EQ(request.notifiedSocket, kSocket);
  EXPECT_EQ(request.getEvents(), READ | WRITE | CLOSE);
  // One call sums up the whole delivery, although READ went off and came back and the mask ends at
  // the 11 it started with.
  EXPECT_EQ(registry.calls, (Calls{"change 11"}));

  request.onNotify = nullptr;
  request.callNotify(WRITE);
  // WRITE was not armed again, so 11 less 2 leaves 9.
  EXPECT_EQ(request.getEvents(), READ | CLOSE);
}

TEST(FDRequestTest, UnserialisedDeliveryKeepsTheMask) {
  FakeRegistry registry;
  // Without serialised delivery the event is not taken off the mask, so the second READ needs no
  // arming.
  Request request(&registry, false);
  request.setSocket(kSocket);
  request.setEvents(READ);
  request.callNotify(READ);
  request.callNotify(READ);
  EXPECT_EQ(request.delivered, (std::vector<uint32_t>{READ, READ}));
  EXPECT_EQ(request.getEvents(), READ);
}

TEST(FDRequestTest, FailedNotificationsAreReportedAndDeliveryGoesOn) {
  const struct {
    std::function<void()> fail;
    std::string report;
  } cases[] = {
      {[] { throw std::runtime_error("boom"); },
       "ERROR libNBX|NBXFDRequest::callNotify returned with exception: boom"},
      {[] { throw 42; }, "ERROR libNBX|NBXFDRequest::callNotify returned with unknown exception!"},
  };
  // The second callNotify in each round shows that an exception does not leave the request stuck
  // in its notifying state, which would hold back later events.
  for (const auto& c : cases) {
    MemoryLog log;
    FakeRegistry registry;
    Request request(&registry);
    request.setSocket(kSocket);
    request.setEvents(READ | WRITE);
    registry.calls.clear();
    request.onNotify = [&](uint32_t) { c.fail(); };
    request.callNotify(READ);
    EXPECT_EQ(log.reports(), (std::vector<std::string>{c.report}));
    // The delivered event stays off, and the registry hears of it only at
    // the next change.
    EXPECT_EQ(request.getEvents(), WRITE);
    EXPECT_TRUE(registry.calls.empty());
    request.onNotify = nullptr;
    request.callNotify(WRITE);
    EXPECT_EQ(request.delivered, (std::vector<uint32_t>{READ, WRITE}));
    // The failed READ took the mask from 3 to 2 unreported; WRITE now takes it to 0, so the first
    // thing the registry hears is a removal and not a change.
    EXPECT_EQ(registry.calls, (Calls{"remove 0"}));
  }
}

TEST(FDRequestTest, RequestDestroyedInItsOwnNotificationIsNotTouchedAgain) {
  Watchdog watchdog;
  FakeRegistry registry;
  auto* request = new Victim(&registry);
  request->setSocket(kSocket);
  request->setEvents(READ | WRITE);
  request->onNotify = [&](uint32_t) {
    request->callNotify(WRITE);  // pending when the request dies
    delete request;
  };
  request->callNotify(READ);
  // Delivering the pending WRITE would run the lambda again and delete the request twice; a count
  // of one rules that out.
  EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
  KeptAfterDelete::release();
  // The destructor removes the request with mask 3: READ was being delivered, but the registry had
  // not yet been told of its going.
  EXPECT_EQ(registry.calls, (Calls{"add 3", "remove 3"}));
}

TEST(FDRequestTest, ChangesGoToTheRegistryTheRequestRegisteredWith) {
  FakeRegistry first;
  FakeRegistry second;
  Request request(&first);
  request.setSocket(kSocket);
  request.addEvents(READ);
  // The request remembers the registry it was added to, so WRITE and the removal still go to
  // `first`. getHandler decides again only at the next registration, after the mask has been 0.
  request.registry_ = &second;  // the request's handler changes meanwhile
  request.addEvents(WRITE);
  request.setEvents(0);
  EXPECT_EQ(first.calls, (Calls{"add 1", "change 3", "remove 0"}));
  EXPECT_TRUE(second.calls.empty());
  request.addEvents(READ);
  EXPECT_EQ(second.calls, (Calls{"add 1"}));
}

TEST(FDRequestTest, RequestWhoseRegistryDiedRegistersAnew) {
  FakeRegistry replacement;
  Request request(nullptr);
  {
    // Dies at the end of the block while the request lives on. Its end has to clear the
    // registration, or the next change would be reported to a dead object.
    FakeRegistry gone;
    request.registry_ = &gone;
    request.setSocket(kSocket);
    request.addEvents(READ);
    EXPECT_TRUE(request.isRegistered());
  }
  EXPECT_FALSE(request.isRegistered());
  request.registry_ = &replacement;
  request.addEvents(READ);
  EXPECT_EQ(replacement.calls, (Calls{"add 1"}));
}

TEST(FDRequestTest, NewSocketInsideANotificationLeavesTheRegistryAtOnce) {
  FakeRegistry registry;
  Request request(&registry);
  request.setSocket(kSocket);
  request.setEvents(READ | CLOSE);
  registry.calls.clear();
  request.onNotify = [&](uint32_t) {
    request.setSocket(INVALID_SOCKET);  // as a close inside a close notification does
    // A mask change would wait for the end of the notification, but a new socket cannot: the
    // removal comes at once, with the mask the registry knew, 1 + 8.
    EXPECT_EQ(registry.calls, (Calls{"remove 9"}));
    // The request has already left the registry, so clearing the mask adds no second removal.
    request.setEvents(0);
  };
  request.callNotify(CLOSE);
  EXPECT_EQ(registry.calls, (Calls{"remove 9"}));
  EXPECT_FALSE(request.isRegistered());
}

TEST(FDRequestTest, DisabledRequestTellsItsRegistryNothing) {
  FakeRegistry registry;
  Request request(&registry);
  request.setSocket(kSocket);
  request.setDisabled(true);
  // The mask is still recorded while the request is disabled, and enabling it then registers with
  // that mask.
  request.addEvents(READ);
  EXPECT_TRUE(registry.calls.empty());
  request.setDisabled(false);
  EXPECT_EQ(registry.calls, (Calls{"add 1"}));
  request.setDisabled(true);
  request.setEvents(WRITE);
  // Even an empty mask does not take a disabled request out of its registry.
  request.setEvents(0);  // the registration stays, unchanged
  EXPECT_TRUE(request.isRegistered());
  EXPECT_EQ(registry.calls, (Calls{"add 1"}));
}

TEST(FDRequestTest, HandleRequestWantsReadAndIsNotifiedWithoutEvents) {
  FakeRegistry registry;
  Request request(&registry);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Setting a handle turns READ on by itself; there is no addEvents here, yet the registry gets
  // "add 1".
  request.setHandle(event);
  EXPECT_EQ(request.getType(), NBXFDRequestType::HANDLE);
  EXPECT_EQ(request.getHandle(), event);
  EXPECT_EQ(request.getSocket(), INVALID_SOCKET);
  request.callNotify(READ);
  EXPECT_EQ(request.delivered, (std::vector<uint32_t>{0}));
  // The socket passed along is 0, not the INVALID_SOCKET that getSocket returns.
  EXPECT_EQ(request.notifiedSocket, 0u);
  EXPECT_EQ(request.getEvents(), READ);  // handle requests are never one-shot
  request.setHandle(INVALID_HANDLE_VALUE);
  EXPECT_EQ(request.getEvents(), 0u);
  // Dropping the handle removes the request before its mask is cleared, hence "remove 1" where
  // emptying a mask gives "remove 0".
  EXPECT_EQ(registry.calls, (Calls{"add 1", "remove 1"}));
  CloseHandle(event);
}

TEST(FDRequestTest, WaitOnAHandle) {
  Watchdog watchdog;
  MemoryLog log;
  FakeRegistry registry;
  Request request(&registry);
  // A manual-reset event, initially unset: once set it stays set, so a successful wait does not
  // use up the signal.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  request.setHandle(event);
  EXPECT_FALSE(request.wait(0, 0));
  EXPECT_FALSE(request.wait(READ, 50));
  SetEvent(event);
  EXPECT_TRUE(request.wait(READ, 50));
  EXPECT_TRUE(log.reports().empty());
  // The request keeps the closed handle. The next wait returns false just as a timeout does, and
  // only the log tells the two apart.
  CloseHandle(event);

  // A wait that fails is no signal.
  EXPECT_FALSE(request.wait(READ, 50));
  EXPECT_EQ(log.reports(), (std::vector<std::string>{
                               "ERROR libNBX|WaitForObj failed, e=" +
                               std::to_string(ERROR_INVALID_HANDLE)}));
}

TEST(FDRequestTest, WaitOnASocketSuspendsItsEvents) {
  Watchdog watchdog;
  loopback::Pair pair;
  FakeRegistry registry;
  Request request(&registry);
  request.setSocket(pair.client);
  request.setEvents(READ | CLOSE);
  registry.calls.clear();

  const DWORD start = GetTickCount();
  EXPECT_FALSE(request.wait(READ, 50));
  // Asks for less than the 50 ms waited, because GetTickCount advances in coarse steps.
  EXPECT_GE(GetTickCount() - start, 40u);
  // The event waited for is taken off the mask and put back afterwards, 9 to 8 to 9, so that the
  // handler does not deliver it during the wait.
  EXPECT_EQ(registry.calls, (Calls{"change 8", "change 9"}));
  pair.send(pair.server, "x");
  EXPECT_TRUE(request.wait(READ, 5000));
  EXPECT_EQ(request.getEvents(), READ | CLOSE);
  // WRITE is not in the mask and need not be; a connected socket with nothing queued has room at
  // once.
  EXPECT_TRUE(request.waitForever(WRITE));
}

}  // namespace
