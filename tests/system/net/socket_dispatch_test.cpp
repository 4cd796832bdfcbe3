/*
 * Checks that a handler's loop turns network events into the right hooks, once with the window
 * handler and once with the event handler. The parameterized fixture makes the handler the
 * thread's default, connects a HookedSocket to a loopback listener and keeps the peer ends in a
 * list. Tests act on a peer and then pump the loop until the expected hook has run or time is up.
 * A separate test for the window handler alone covers a handle value that is used again while a
 * message for its earlier connection is still queued.
 */
#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_event.h"
#include "system/fd/fd_handler_window.h"
#include "system/net/client_socket.h"

#include "tests/support/fd_test.h"
#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/system/net/hooked_socket.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Hooks = std::vector<std::string>;

enum class Kind { WINDOW, EVENT };

// The text becomes part of the test's name, where googletest accepts only letters, digits and
// underscores.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::WINDOW ? "Window" : "Event";
}

// A connected socket on the thread's default handler, of either kind.
class SocketDispatchTest : public FDTestOf<::testing::TestWithParam<Kind>> {
protected:
  void SetUp() override {
    if (GetParam() == Kind::WINDOW)
      handler_.reset(new NBXFDHandlerWindow);
    else
      handler_.reset(new NBXFDHandlerEvent);
    handler_->makeDefault();
    connect(socket_);
    // Connecting has left its own entries in the list. Clearing them lets a test compare the whole
    // list.
    socket_.hooks.clear();
  }
  void TearDown() override {
    for (SOCKET peer : peers_) closesocket(peer);
    handler_.reset();
  }

  void connect(NBXClientSocket& socket) {
    socket.setHost("127.0.0.1");
    socket.setPort(listener_.port());
    // This returns once the connection stands in the listener's backlog, so accept() on the same
    // thread finds it waiting.
    socket.connect(true);
    peers_.push_back(listener_.accept());
  }
  // SetUp connects socket_ first, so its peer is at the front. Peers of sockets that a test adds
  // go to the back.
  SOCKET peer() const { return peers_.front(); }
  void closePeer() {
    closesocket(peers_.front());
    // A peer left in the list would be closed again by TearDown, when its handle value may already
    // belong to another socket.
    peers_.erase(peers_.begin());
  }
  // Runs the handler's loop in short pieces until the condition holds.
  bool pumpUntil(const std::function<bool()>& done) {
    // The condition is checked between pieces of 50, for at most about 5 seconds. The last check
    // decides the result, so a condition met in the final piece still counts.
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 5000) handler_->simpleMainLoop(50);
    return done();
  }

  loopback::Listener listener_;
  std::unique_ptr<NBXFDHandler> handler_;
  HookedSocket socket_;
  std::vector<SOCKET> peers_;
};

TEST_P(SocketDispatchTest, ReadableDataReachOnReadableEveryTime) {
  std::string received;
  socket_.whenReadable = [&] {
    const NBXBuffer piece = socket_.readBuffer(100, false);
    received.append(reinterpret_cast<const char*>(piece.getData()), piece.getSize());
  };
  ::send(peer(), "abc", 3, 0);
  EXPECT_TRUE(pumpUntil([&] { return received == "abc"; }));
  ::send(peer(), "def", 3, 0);
  // "def" is sent only after "abc" has been read, so the two cannot merge into one notification
  // and the count of 2 is exact.
  EXPECT_TRUE(pumpUntil([&] { return received == "abcdef"; }));
  EXPECT_EQ(socket_.count("readable"), 2);
}

TEST_P(SocketDispatchTest, CloseNotificationClosesTheSocketBeforeOnDisconnected) {
  closePeer();
  EXPECT_TRUE(pumpUntil([&] { return socket_.count("disconnected closed") == 1; }));
  // The word after "disconnected" is the socket's state when the hook ran: on this path it is
  // closed already. A read that meets the peer's close runs the hook while the socket is still
  // open.
  EXPECT_EQ(socket_.hooks, (Hooks{"closing", "disconnected closed"}));
  EXPECT_FALSE(socket_.isOpen());
}

TEST_P(SocketDispatchTest, ConnectWithoutWaitingCompletesThroughTheHandler) {
  HookedSocket socket;
  socket.setHost("127.0.0.1");
  socket.setPort(listener_.port());
  // Without waiting, completion is reported from the handler's loop, so "connected" needs the
  // pumping below.
  socket.connect(false);
  EXPECT_TRUE(pumpUntil([&] { return socket.count("connected") == 1; }));
  peers_.push_back(listener_.accept());
}

class DoomedSocket : public HookedSocket, public KeptAfterDelete {};

TEST_P(SocketDispatchTest, SocketDestroyedInsideOnReadableIsNotTouchedAgain) {
  auto* socket = new DoomedSocket;
  connect(*socket);
  // The delete runs inside a hook of the same socket, so the handler returns from a call on an
  // object that is gone.
  socket->whenReadable = [&] { delete socket; };
  ::send(peers_.back(), "abc", 3, 0);
  EXPECT_TRUE(pumpUntil([&] { return KeptAfterDelete::deletedCount() == 1; }));
  // One more run of the loop gives notifications left over for the dead socket the chance to show
  // up before the kept memory is released.
  handler_->simpleMainLoop(100);
  KeptAfterDelete::release();
}

INSTANTIATE_TEST_SUITE_P(Handlers, SocketDispatchTest, ::testing::Values(Kind::WINDOW, Kind::EVENT),
                         kindName);

class SocketHandleReuseTest : public FDTest {};

// Socket handle values are reused at once after a close. The peer's close of
// the first connection is still queued as a message when the socket closes
// and connects again with the same handle value.
TEST_F(SocketHandleReuseTest, StaleCloseNeverClosesTheNextConnection) {
  loopback::Listener listener;
  NBXFDHandlerWindow handler;
  handler.makeDefault();
  HookedSocket socket;
  socket.setHost("127.0.0.1");
  socket.setPort(listener.port());
  socket.connect(true);
  const SOCKET first = socket.getSocket();
  closesocket(listener.accept());
  MSG queued;
  const DWORD start = GetTickCount();
  // PM_NOREMOVE leaves the message in the queue, where it has to stay until the socket has
  // connected again. The wait gives up after 2 seconds.
  while (!PeekMessageA(&queued, handler.getWindow(), NBXFDHandlerWindow::kSocketMessage,
                       NBXFDHandlerWindow::kSocketMessage, PM_NOREMOVE) &&
         GetTickCount() - start < 2000)
    Sleep(5);

  socket.close();
  socket.connect(true);
  // With a different handle value the old message could not be mistaken for one of the new
  // connection, and the test would prove nothing.
  ASSERT_EQ(socket.getSocket(), first) << "the handle value was not reused";
  const SOCKET peer = listener.accept();
  socket.hooks.clear();
  // Only now is the old message dispatched, and it carries the handle value that the new
  // connection uses.
  handler.simpleMainLoop(300);
  EXPECT_TRUE(socket.isOpen());
  EXPECT_TRUE(socket.isConnected());
  EXPECT_EQ(socket.count("disconnected closed"), 0);
  closesocket(peer);
}

}  // namespace
