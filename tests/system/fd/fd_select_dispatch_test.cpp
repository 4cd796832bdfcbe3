/*
 * Runs dispatchBySelect on real loopback sockets and checks which event a request gets when
 * several fit the same readiness. Each pass gives a request one event; as RecordingRequest is
 * serialised, that event leaves the mask and the next pass can reach another. The remaining tests
 * cover passes with nothing to deliver and a handler deleted from inside its own notification.
 */
#include "system/fd/fd_handler.h"

#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/support/watchdog.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Events = std::vector<uint32_t>;

constexpr uint32_t READ = NBXFDEvent::READ;
constexpr uint32_t WRITE = NBXFDEvent::WRITE;
constexpr uint32_t CLOSE = NBXFDEvent::CLOSE;
constexpr uint32_t ACCEPT = NBXFDEvent::ACCEPT;
constexpr uint32_t CONNECT = NBXFDEvent::CONNECT;

// Delivers up to `passes` passes of 1 s each.
Events dispatch(NBXFDHandler& handler, RecordingRequest& request, int passes) {
  for (int pass = 0; pass < passes; ++pass) handler.dispatchBySelect(1000);
  return request.delivered;
}

TEST(FDSelectDispatchTest, OneEventAPassByPriority) {
  Watchdog watchdog;
  {
    SCOPED_TRACE("data to read and room to write");
    loopback::Pair pair;
    pair.send(pair.server, "abc");
    // Waits for the data to arrive; otherwise the first pass could find only room to write and
    // deliver WRITE first.
    loopback::waitReady(pair.client, false, 2000);
    NBXFDHandler handler;
    RecordingRequest request(&handler);
    request.setSocket(pair.client);
    request.addEvents(READ | WRITE);
    // The data is never read, but READ left the mask in the first pass, so the second gets to
    // WRITE.
    EXPECT_EQ(dispatch(handler, request, 2), (Events{READ, WRITE}));
  }
  {
    SCOPED_TRACE("the peer closed");
    loopback::Pair pair;
    pair.closeServer();
    loopback::waitReady(pair.client, false, 2000);
    NBXFDHandler handler;
    RecordingRequest request(&handler);
    request.setSocket(pair.client);
    // select reports a closed connection as readable, so both events fit and CLOSE has to win.
    request.addEvents(READ | CLOSE);
    EXPECT_EQ(dispatch(handler, request, 1), (Events{CLOSE}));
  }
  {
    SCOPED_TRACE("a client waits to be accepted");
    loopback::Listener listener;
    const SOCKET client = loopback::newSocket();
    const sockaddr_in to = loopback::address(listener.port());
    // Completes without an accept, since the listener's backlog takes the connection. That makes
    // the listening socket readable, which would fit READ as well as ACCEPT.
    connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    NBXFDHandler handler;
    RecordingRequest request(&handler);
    request.setSocket(listener.handle());
    request.addEvents(ACCEPT | READ);
    EXPECT_EQ(dispatch(handler, request, 1), (Events{ACCEPT}));
    closesocket(client);
  }
  {
    SCOPED_TRACE("a connect completes");
    loopback::Listener listener;
    const SOCKET client = loopback::newSocket();
    loopback::setNonBlocking(client);
    const sockaddr_in to = loopback::address(listener.port());
    // Returns before the connection stands; its completion shows up as room to write, which fits
    // both CONNECT and WRITE.
    connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    NBXFDHandler handler;
    RecordingRequest request(&handler);
    request.setSocket(client);
    request.addEvents(CONNECT | WRITE);
    EXPECT_EQ(dispatch(handler, request, 1), (Events{CONNECT}));
    // Takes the socket from the request before it is closed, so the handler is not left with a
    // dead one.
    request.setSocket(INVALID_SOCKET);
    closesocket(client);
  }
}

TEST(FDSelectDispatchTest, NothingReadyWithinTheTime) {
  Watchdog watchdog;
  loopback::Pair pair;
  NBXFDHandler handler;
  RecordingRequest request(&handler);
  request.setSocket(pair.client);
  request.addEvents(READ);
  const DWORD start = GetTickCount();
  EXPECT_EQ(handler.dispatchBySelect(100), 0);
  EXPECT_GE(GetTickCount() - start, 80u);
  // Winsock's select refuses a call with no sockets in its sets, so this case must give 0 and not
  // an error.
  EXPECT_EQ(NBXFDHandler().dispatchBySelect(100), 0);  // no sockets at all
}

class DoomedHandler : public NBXFDHandler, public KeptAfterDelete {};

TEST(FDSelectDispatchTest, HandlerDestroyedInsideANotificationEndsThePass) {
  Watchdog watchdog;
  loopback::Pair pair;
  auto* handler = new DoomedHandler;
  RecordingRequest first(handler), second(handler);
  first.onNotify = [&](uint32_t) { delete handler; };
  // Either request may be served first, so both carry the deletion. A pass that went on after the
  // first would delete the handler again.
  second.onNotify = first.onNotify;
  first.setSocket(pair.client);
  first.addEvents(WRITE);
  second.setSocket(pair.server);
  second.addEvents(WRITE);
  // The pass still returns its count, the one notification made, though its handler is gone by
  // then.
  EXPECT_EQ(handler->dispatchBySelect(1000), 1);
  EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
  KeptAfterDelete::release();
}

}  // namespace
