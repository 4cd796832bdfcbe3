/*
 * Tests how a client socket connects, fails and closes, against listeners on the local machine.
 * Each test sets host and port on a socket that records its hooks, calls connect, and then checks
 * the open state together with the order of the recorded hooks. Failures arrive as exceptions
 * whose text is compared. The timeout test also replaces the tick clock and puts it back
 * afterwards.
 */
#include "system/net/client_socket.h"
#include "system/net/socket_exception.h"
#include "system/time/tick_count.h"

#include "tests/support/fd_test.h"
#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/system/net/hooked_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Hooks = std::vector<std::string>;

constexpr uint32_t kConnected = NBXFDEvent::READ | NBXFDEvent::WRITE | NBXFDEvent::CLOSE;

class ClientSocketTest : public FDTest {
protected:
  // The text of the failure connect raises, or "" when it raises none.
  static std::string connectFailure(NBXClientSocket& socket) {
    // Other exception types are not caught, so they fail the test and are not mistaken for a
    // connect failure.
    try {
      socket.connect(true);
    } catch (const NBXSocketException& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ClientSocketTest, ConnectsAndWantsReadWriteAndClose) {
  loopback::Listener listener;
  HookedSocket socket;
  socket.setHost("127.0.0.1");
  socket.setPort(listener.port());
  socket.connect(true);
  EXPECT_TRUE(socket.isOpen());
  EXPECT_TRUE(socket.isConnected());
  EXPECT_EQ(socket.getEvents(), kConnected);
  EXPECT_EQ(socket.hooks, (Hooks{"created", "connected"}));
  // The system completes the connection while it waits in the listener's queue, so connect
  // succeeds before this accept. The accepted end is closed here because nothing else owns it.
  closesocket(listener.accept());
}

TEST_F(ClientSocketTest, ClosedSocketConnectsAgain) {
  loopback::Listener listener;
  HookedSocket socket;
  socket.setHost("localhost");
  socket.setPort(listener.port());
  socket.connect(true);
  socket.close();
  EXPECT_FALSE(socket.isOpen());
  EXPECT_FALSE(socket.isRegistered());
  // Host and port survive the close. The hooks show "created" a second time, so the second connect
  // works on a new system socket.
  socket.connect(true);
  EXPECT_TRUE(socket.isOpen());
  EXPECT_EQ(socket.hooks, (Hooks{"created", "connected", "closing", "created", "connected"}));
}

TEST_F(ClientSocketTest, RefusedConnectTellsTheHookAndCloses) {
  HookedSocket socket;
  socket.setHost("127.0.0.1");
  socket.setPort(loopback::freePort());
  EXPECT_EQ(connectFailure(socket), "Can't connect to 127.0.0.1, Connection refused.");
  // 10061 is the Winsock code for a refused connection, the same cause the message gives. The hook
  // runs before the socket is closed.
  EXPECT_EQ(socket.hooks, (Hooks{"created", "connect failed 10061", "closing"}));
  EXPECT_FALSE(socket.isOpen());
}

int64_t tickOffsetMicros;
// The source has to give microseconds, while GetTickCount64 gives milliseconds. The sum is signed
// because the offset may be negative.
uint64_t shiftedTicks() { return uint64_t(int64_t(GetTickCount64() * 1000) + tickOffsetMicros); }

// A listener whose backlog is full neither accepts nor refuses. The clock
// also runs just below the wrap of a 32-bit millisecond count.
TEST_F(ClientSocketTest, ConnectRunsOutOfTimeWithoutTellingTheHook) {
  const int64_t offsets[] = {0, (int64_t((1ull << 32) - 150) - int64_t(GetTickCount64())) * 1000};
  for (int64_t offset : offsets) {
    SCOPED_TRACE(offset ? "near the wrap" : "system clock");
    tickOffsetMicros = offset;
    NBXTickCount::setSource(&shiftedTicks);
    loopback::FullListener listener;
    HookedSocket socket;
    socket.setHost("127.0.0.1");
    socket.setPort(listener.port());
    socket.setConnectTimeout(300);
    // Measured with the system's own counter, which the replaced clock does not affect. The
    // unsigned difference stays right if that counter wraps.
    const DWORD start = GetTickCount();
    EXPECT_EQ(connectFailure(socket), "Can't connect to 127.0.0.1, Connection timed out.");
    const DWORD elapsed = GetTickCount() - start;
    NBXTickCount::setSource(nullptr);
    // The lower bound sits 50 ms under the timeout, since the system counter moves in coarse
    // steps.
    EXPECT_GE(elapsed, 250u);
    EXPECT_LE(elapsed, 3000u);
    // Unlike a refusal, running out of time leaves no "connect failed" entry, only the close.
    EXPECT_EQ(socket.hooks, (Hooks{"created", "closing"}));
    EXPECT_FALSE(socket.isOpen());
  }
}

TEST_F(ClientSocketTest, UnknownHostAndPortZeroFailAndClose) {
  // A label of more than 63 characters cannot be asked for, so no name
  // server is asked.
  const std::string unknown = std::string(70, 'x') + ".invalid";
  const struct {
    std::string host;
    uint32_t port;
    std::string failure;
  } cases[] = {
      {unknown, 80, "Unknown host \"" + unknown + "\"."},
      {"127.0.0.1", 0, "Wrong port number 0."},
  };
  for (const auto& c : cases) {
    HookedSocket socket;
    socket.setHost(c.host.c_str());
    socket.setPort(c.port);
    EXPECT_EQ(connectFailure(socket), c.failure);
    EXPECT_FALSE(socket.isOpen());
  }
}

TEST_F(ClientSocketTest, PortByServiceName) {
  HookedSocket socket;
  socket.setPortByService("", 6260);
  EXPECT_EQ(socket.getPort(), 6260u);
  // The second argument is a fallback. "http" is known, so 80 wins over 1; an unknown name leaves
  // the fallback 7.
  socket.setPortByService("http", 1);
  EXPECT_EQ(socket.getPort(), 80u);
  socket.setPortByService("no-such-service-here", 7);
  EXPECT_EQ(socket.getPort(), 7u);
}

class DoomedSocket : public HookedSocket, public KeptAfterDelete {};

TEST_F(ClientSocketTest, SocketDestroyedByItsConnectFailedHookIsNotTouchedAgain) {
  auto* socket = new DoomedSocket;
  socket->setHost("127.0.0.1");
  socket->setPort(loopback::freePort());
  // The function is stored in the socket it deletes, so it must not use its captures after the
  // delete. Connect still has to throw its exception, without the object.
  socket->whenConnectFailed = [&](int) { delete socket; };
  EXPECT_THROW(socket->connect(true), NBXSocketConnectFailedException);
  EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
  KeptAfterDelete::release();
}

}  // namespace
