/*
 * Checks accepting connections over loopback. A server on a free port is reached by plain clients
 * through connectTo, and accept() hands a waiting connection to a HookedSocket, whose recorded
 * hooks, wanted events and peer data are then compared. Further tests cover an accept() with
 * nobody waiting, a bind() that fails, and the path on which the handler's loop turns a waiting
 * client into a call of onAccept.
 */
#include "system/fd/fd_handler_event.h"
#include "system/net/server_socket.h"
#include "system/net/socket_exception.h"

#include "tests/support/fd_test.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/system/net/hooked_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Hooks = std::vector<std::string>;

// A server on a free loopback port.
class Server : public NBXServerSocket {
public:
  Server() {
    setLoopbackOnly(true);
    setPort(loopback::freePort());
    bind();
    listen();
  }

  int accepts = 0;
  // Makes onAccept throw after it has counted, so a call that failed can be told from a call that
  // never came.
  bool failInOnAccept = false;

protected:
  void onAccept() override {
    ++accepts;
    if (failInOnAccept) throw NBXIllegalStateException("busy");
  }
};

// A plain (blocking) client connected to the server.
SOCKET connectTo(const NBXServerSocket& server) {
  // The system completes the handshake from the listen backlog, so this blocking connect returns
  // before the server accepts and one thread can play both sides.
  const SOCKET client = loopback::newSocket();
  const sockaddr_in to = loopback::address(static_cast<uint16_t>(server.getPort()));
  connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return client;
}

class ServerSocketTest : public FDTest {};

TEST_F(ServerSocketTest, AcceptedClientKnowsItsPeer) {
  const struct {
    bool lookUp;
    const char* host;
  } cases[] = {{false, "127.0.0.1"}, {true, "localhost"}};
  for (const auto& c : cases) {
    Server server;
    server.setLookupNames(c.lookUp);
    EXPECT_TRUE(server.getEvents() & NBXFDEvent::ACCEPT);
    const SOCKET client = connectTo(server);
    HookedSocket accepted;
    EXPECT_TRUE(server.accept(accepted));
    EXPECT_STREQ(accepted.getHost().c_str(), c.host);
    // The peer's port, as the server sees it, is the local port the system gave to the client.
    EXPECT_EQ(accepted.getPort(), loopback::portOf(client));
    EXPECT_EQ(accepted.hooks, (Hooks{"connected"}));
    EXPECT_EQ(accepted.getEvents(), uint32_t{NBXFDEvent::READ | NBXFDEvent::WRITE | NBXFDEvent::CLOSE});
    EXPECT_TRUE(accepted.isRegistered());
    ::send(client, "ping", 4, 0);
    char bytes[4];
    // Reading with true waits for all 4 bytes, so it does not matter whether "ping" has arrived
    // yet.
    EXPECT_EQ(accepted.read(bytes, 4, true), 4);
    closesocket(client);
  }
}

TEST_F(ServerSocketTest, AcceptWithoutAClientGivesUpAfterASecond) {
  Server server;
  HookedSocket accepted;
  const DWORD start = GetTickCount();
  try {
    server.accept(accepted);
    ADD_FAILURE() << "accepted nobody";
  } catch (const NBXSocketIOErrorException& e) {
    // Searching backwards from position 0 can match only at the start, so this compares a prefix
    // and leaves the end of the text open.
    EXPECT_EQ(std::string(e.what()).rfind("IO error, accept() failed, timeout, ", 0), 0u) << e.what();
  }
  // GetTickCount moves in steps of 10 to 16 ms, so a wait of one second can measure a little
  // short. The unsigned difference stays right when the counter wraps.
  EXPECT_GE(GetTickCount() - start, 900u);
  EXPECT_LE(GetTickCount() - start, 4000u);
  EXPECT_TRUE(server.isOpen());
  EXPECT_TRUE(server.getEvents() & NBXFDEvent::ACCEPT);
}

TEST_F(ServerSocketTest, BindRefusesPortZeroAndCloses) {
  NBXServerSocket server;
  server.setLoopbackOnly(true);
  try {
    server.bind();
    ADD_FAILURE() << "bound to port 0";
  } catch (const NBXSocketWrongPortException& e) {
    EXPECT_STREQ(e.what(), "Wrong port number 0.");
  }
  EXPECT_FALSE(server.isOpen());
}

TEST_F(ServerSocketTest, AcceptNotificationCallsOnAcceptAndSurvivesItsFailure) {
  MemoryLog log;
  NBXFDHandlerEvent handler;
  handler.makeDefault();
  Server server;
  server.failInOnAccept = true;
  const SOCKET client = connectTo(server);
  handler.simpleMainLoop(-2);
  // This onAccept only counts and never takes the client out of the backlog.
  EXPECT_EQ(server.accepts, 1);
  EXPECT_TRUE(server.isOpen());
  EXPECT_EQ(log.reports(),
            (std::vector<std::string>{"ERROR libNBX|NBXServerSocket: client exception: Illegal State Exception, busy"}));
  closesocket(client);
}

}  // namespace
