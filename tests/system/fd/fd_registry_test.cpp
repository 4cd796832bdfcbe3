#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_event.h"
#include "system/fd/fd_handler_event_thread.h"
#include "system/fd/fd_randevous.h"
#include "system/fd/fd_request.h"
#include "system/fd/fd_request_callback.h"
#include "system/sync/critical_section.h"
#include "system/sync/thread.h"

#include "tests/support/fd_test.h"
#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/support/spin.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Requests = std::vector<NBXFDRequest*>;

// A request with a made-up socket, wanting READ from the calling thread's registry.
struct Request : NBXFDRequestCallback {
  explicit Request(SOCKET socket) : NBXFDRequestCallback(socket, NBXFDEvent::READ, nullptr, nullptr) {}
};

// A request that registers with a handler of its own choosing.
struct DirectRequest : NBXFDRequest {
  explicit DirectRequest(NBXFDAsyncRegistry* registry) : registry(registry) {}
  NBXFDAsyncRegistry* getHandler() override { return registry; }
  void notify(SOCKET, uint32_t) override {}
  NBXFDAsyncRegistry* registry;
};

class FDRegistryTest : public FDTest {
protected:
  // Looked up afresh on each call, because deleteThreadDefault makes the thread go on with a new
  // registry; a reference kept from before would be stale.
  static NBXFDRandevous& registry() { return *NBXFDHandler::threadRegistry(); }
};

TEST_F(FDRegistryTest, QueuedRequestsMoveToTheHandlerMadeDefault) {
  Request first(101);
  Request second(102);
  EXPECT_EQ(registry().getQueue(), (Requests{&first, &second}));
  NBXFDHandler handler;
  handler.makeDefault();
  EXPECT_EQ(registry().getHandler(), &handler);
  EXPECT_TRUE(registry().getQueue().empty());
  EXPECT_EQ(handler.getRequests(), (Requests{&second, &first}));  // the queue drains from its end
  Request third(103);
  EXPECT_EQ(handler.getRequests(), (Requests{&second, &first, &third}));
}

TEST_F(FDRegistryTest, SecondDefaultTakesTheRequestsOfTheFirst) {
  Request first(101);
  Request second(102);
  NBXFDHandler before;
  before.makeDefault();
  NBXFDHandler after;
  after.makeDefault();
  EXPECT_TRUE(before.getRequests().empty());
  // The order is the one `before` had: leaving the queue turned {first, second} round once, and
  // passing from handler to handler does not turn it back.
  EXPECT_EQ(after.getRequests(), (Requests{&second, &first}));
}

TEST_F(FDRegistryTest, DefaultHandlerDestroyedGivesItsRequestsBack) {
  // Declared before the handler and outliving it, so the handler's end has a live request to hand
  // back.
  Request request(101);
  auto handler = std::make_unique<NBXFDHandler>();
  handler->makeDefault();
  handler.reset();
  EXPECT_EQ(registry().getHandler(), nullptr);
  EXPECT_EQ(registry().getQueue(), (Requests{&request}));
  // Waiting in the queue counts as being registered.
  EXPECT_TRUE(request.isRegistered());
  NBXFDHandler next;
  next.makeDefault();
  EXPECT_EQ(next.getRequests(), (Requests{&request}));
}

TEST_F(FDRegistryTest, RequestOfTheDefaultHandlerItselfComesBackToTheQueue) {
  auto handler = std::make_unique<NBXFDHandler>();
  handler->makeDefault();
  // Names the handler itself instead of the thread registry, yet must end up in the same queue
  // when that handler goes.
  DirectRequest request(handler.get());
  request.setSocket(101);
  request.addEvents(NBXFDEvent::READ);
  handler.reset();
  EXPECT_EQ(registry().getQueue(), (Requests{&request}));
  request.setEvents(0);  // leaves the queue, which it now belongs to
  EXPECT_TRUE(registry().getQueue().empty());
}

TEST_F(FDRegistryTest, DeletingTheThreadDefaultLetsGoOfItsRequests) {
  Request request(101);
  (new NBXFDHandler)->makeDefault();
  NBXFDHandler::deleteThreadDefault();
  // Unlike the end of a default handler alone, this leaves the request registered nowhere, not
  // even in a queue.
  EXPECT_FALSE(request.isRegistered());
  EXPECT_TRUE(registry().getQueue().empty());
  EXPECT_EQ(registry().getHandler(), nullptr);
  // Its next update registers it with the thread's new registry, so that a
  // later default handler hears of it.
  request.addEvents(NBXFDEvent::READ);
  NBXFDHandler next;
  next.makeDefault();
  EXPECT_EQ(next.getRequests(), (Requests{&request}));
}

TEST_F(FDRegistryTest, HandlerThatIsNoDefaultLetsGoOfItsRequests) {
  auto handler = std::make_unique<NBXFDHandler>();
  DirectRequest request(handler.get());
  request.setSocket(101);
  request.addEvents(NBXFDEvent::READ);
  EXPECT_EQ(handler->getRequests(), (Requests{&request}));
  handler.reset();
  EXPECT_FALSE(request.isRegistered());
  // The handler is gone, so the pointer is cleared before the next call on the request; getHandler
  // would otherwise hand out a dead object.
  request.registry = nullptr;
  request.setEvents(0);
}

class RequestThread : public NBXThread {
public:
  // Has neither socket nor mask at first, so constructing it on the test's thread registers
  // nothing; run() registers it on the new thread.
  NBXFDRequestCallback request{INVALID_SOCKET, 0, nullptr, nullptr};
  // Written by the thread and read only after waitForExit, so it needs no lock.
  bool registeredInside = false;

protected:
  void run() override {
    request.setSocket(101);
    request.addEvents(NBXFDEvent::READ);
    registeredInside = request.isRegistered();
  }
};

TEST_F(FDRegistryTest, ThreadEndReleasesItsRegistry) {
  RequestThread thread;
  thread.start();
  thread.waitForExit();
  EXPECT_TRUE(thread.registeredInside);
  EXPECT_FALSE(thread.request.isRegistered());
}

// A thread's default handler that outlives the thread (one that belongs to
// the thread object): the requests that registered through the thread's
// registry stay with the handler and leave it when they go.
class HandlerThread : public NBXThread {
public:
  NBXFDHandler handler;
  std::unique_ptr<Request> request;

protected:
  void run() override {
    handler.makeDefault();
    request = std::make_unique<Request>(101);
  }
};

TEST_F(FDRegistryTest, ThreadEndLeavesItsLiveHandlerRequestsItCanLetGo) {
  HandlerThread thread;
  thread.start();
  thread.waitForExit();
  EXPECT_TRUE(thread.request->isRegistered());
  EXPECT_EQ(thread.handler.getRequests(), (Requests{thread.request.get()}));
  thread.request.reset();
  EXPECT_TRUE(thread.handler.getRequests().empty());
}

// A threaded handler that another thread makes its default, and that its
// owner destroys: the memory stays, inaccessible, so that a registry still
// naming it faults.
class DoomedThreadedHandler : public NBXFDHandlerEventThread, public KeptAfterDelete {};

// Makes the handler its default, registers a request through its registry,
// and ends once beforeEnd returns.
class BorrowingThread : public NBXThread {
public:
  BorrowingThread(NBXFDHandler* handler, SOCKET socket, std::function<void()> beforeEnd)
      : request(socket, 0, nullptr, nullptr), handler_(handler), beforeEnd_(std::move(beforeEnd)) {}

  NBXFDRequestCallback request;
  NBXFDRandevous* registry = nullptr;

protected:
  void run() override {
    handler_->makeDefault();
    request.addEvents(NBXFDEvent::READ);
    registry = NBXFDHandler::threadRegistry();
    signalInitDone();
    beforeEnd_();
  }

private:
  NBXFDHandler* handler_;
  std::function<void()> beforeEnd_;
};

TEST_F(FDRegistryTest, HandlerDestroyedOnItsOwnersThreadIsForgottenByTheBorrower) {
  loopback::Pair pair;
  auto* handler = new DoomedThreadedHandler;
  HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  BorrowingThread thread(handler, pair.client,
                         [&] { NBXThread::waitForSingleObject(goOn, INFINITE); });
  thread.start();
  thread.waitForInit();
  ASSERT_EQ(thread.registry->getHandler(), handler);
  delete handler;
  EXPECT_EQ(thread.registry->getHandler(), nullptr);
  EXPECT_FALSE(thread.request.isRegistered());  // its next change registers it anew
  SetEvent(goOn);
  thread.waitForExit();  // the registry's end touches nothing of the handler
  CloseHandle(goOn);
  EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
  KeptAfterDelete::release();
}

// The borrower ends while the owner destroys the handler, sooner or later
// from round to round: whichever comes first, the other touches nothing freed.
TEST_F(FDRegistryTest, BorrowerEndingWhileTheHandlerIsDestroyedTouchesNothingFreed) {
  loopback::Pair pair;
  constexpr int kRounds = 60;
  for (int round = 0; round < kRounds; ++round) {
    auto* handler = new DoomedThreadedHandler;
    BorrowingThread thread(handler, pair.client, [round] { spinMicroseconds(round * 50); });
    thread.start();
    thread.waitForInit();
    delete handler;
    thread.waitForExit();
    EXPECT_FALSE(thread.request.isRegistered()) << "round " << round;
  }
  EXPECT_EQ(KeptAfterDelete::deletedCount(), size_t{kRounds});
  KeptAfterDelete::release();
}

void wantRead(NBXFDRequest& request, SOCKET socket) {
  request.setSocket(socket);
  request.addEvents(NBXFDEvent::READ);
}

// A request whose memory stays, inaccessible, once it is deleted.
struct DoomedRequest : RecordingRequest, KeptAfterDelete {
  using RecordingRequest::RecordingRequest;
};

// A thread that shares the owner's threaded handler as its default: it
// registers one request through its registry and one with the handler
// directly, tells of their deliveries, and deletes both before it ends.
class SharingThread : public NBXThread {
public:
  SharingThread(NBXFDHandler* handler, SOCKET throughRegistry, SOCKET direct)
      : through(std::make_unique<DoomedRequest>()),
        direct(std::make_unique<DoomedRequest>(handler)),
        handler_(handler),
        sockets_{throughRegistry, direct},
        delivered_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
        end_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~SharingThread() override {
    CloseHandle(delivered_);
    CloseHandle(end_);
  }

  bool deliveredWithin(DWORD ms) { return WaitForSingleObject(delivered_, ms) == WAIT_OBJECT_0; }
  void end() {
    SetEvent(end_);
    waitForExit();
  }

  std::unique_ptr<DoomedRequest> through;
  std::unique_ptr<DoomedRequest> direct;

protected:
  void run() override {
    handler_->makeDefault();
    RecordingRequest* requests[] = {through.get(), direct.get()};
    for (int i = 0; i < 2; ++i) {
      RecordingRequest* request = requests[i];
      request->onNotify = [this, request, socket = sockets_[i]](uint32_t) {
        drain(socket);
        request->addEvents(NBXFDEvent::READ);
        SetEvent(delivered_);
      };
      wantRead(*request, sockets_[i]);
    }
    signalInitDone();
    waitForSingleObject(end_, INFINITE);
    through.reset();
    direct.reset();
  }

private:
  NBXFDHandler* handler_;
  SOCKET sockets_[2];
  HANDLE delivered_;
  HANDLE end_;
};

// The owner gives up the handler it shares with another thread: it takes
// back only its own requests (those of its registry, and those it registered
// with the handler directly), and the other thread's requests stay with the
// handler, delivered, until the handler's end lets go of them. Once the other
// thread deleted them, the owner's next default handler meets none of them.
TEST_F(FDRegistryTest, OwnerGivingUpASharedHandlerTakesBackOnlyItsOwnRequests) {
  const struct Case {
    const char* name;
    bool destroyed;
  } cases[] = {
      {"another handler made default", false},
      {"the handler destroyed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loopback::Pair pairs[4];
    auto* handler = new DoomedThreadedHandler;
    handler->makeDefault();
    RecordingRequest own;
    wantRead(own, pairs[0].client);
    RecordingRequest ownDirect(handler);
    wantRead(ownDirect, pairs[1].client);
    SharingThread thread(handler, pairs[2].client, pairs[3].client);
    thread.start();
    thread.waitForInit();
    NBXFDHandler other;
    if (c.destroyed) {
      delete handler;
      EXPECT_EQ(registry().getQueue(), (Requests{&ownDirect, &own}));
      EXPECT_FALSE(thread.through->isRegistered());
      EXPECT_FALSE(thread.direct->isRegistered());
    } else {
      other.makeDefault();
      EXPECT_EQ(other.getRequests(), (Requests{&own, &ownDirect}));
      EXPECT_EQ(handler->getRequests(), (Requests{thread.through.get(), thread.direct.get()}));
      for (const int i : {2, 3}) {
        pairs[i].send(pairs[i].server, "x");
        EXPECT_TRUE(thread.deliveredWithin(2000)) << "request " << i;
      }
    }
    thread.end();
    NBXFDHandlerEvent next;
    next.makeDefault();
    EXPECT_EQ(next.getRequests(), (Requests{&own, &ownDirect}));
    if (!c.destroyed) delete handler;
  }
  KeptAfterDelete::release();
}

// The borrower's registry ends and hands its requests to the handler while
// another thread reads one's registry (the dispatch thread ending a
// delivery does, and registers it anew where it finds none): the reader
// finds the old registry or the handler, never none. Another thread keeps
// the lock of the destroy handlers busy, as guarded pointers in use do.
TEST_F(FDRegistryTest, BorrowersRegistryEndingHandsItsRequestsOverWithoutAGap) {
  loopback::Pair pair;
  NBXFDHandlerEventThread handler;
  std::atomic<bool> busy{true};
  HelperThread guards([&] {
    while (busy) {
      {
        NBXCriticalSectionLock hold(&NBXDieBase::getHandlerLock());
        spinMicroseconds(20);
      }
      spinMicroseconds(5);
    }
  });
  for (int round = 0; round < 100; ++round) {
    BorrowingThread thread(&handler, pair.client, [] {});
    thread.start();
    thread.waitForInit();
    bool gap = false;
    do {
      for (int read = 0; read < 1000; ++read) gap |= !thread.request.isRegistered();
    } while (WaitForSingleObject(thread.getHandle(), 0) == WAIT_TIMEOUT);
    thread.waitForExit();
    EXPECT_FALSE(gap) << "round " << round << ": the request was registered nowhere meanwhile";
    EXPECT_TRUE(thread.request.isRegistered());  // now the handler's own
    if (gap) break;
  }
  busy = false;
}

TEST_F(FDRegistryTest, BaseHandlerHasNoMainLoop) {
  MemoryLog log;
  NBXFDHandler().simpleMainLoop(100);
  EXPECT_EQ(log.reports(),
            (std::vector<std::string>{"ERROR libNBX|NBXFDHandler: simpleMainLoop is not supported"}));
}

}  // namespace
