#include "client/connection/client_tcp.h"
#include "client/connection/server_address.h"
#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_window.h"

#include "tests/client/connection/recording_listeners.h"
#include "tests/client/tcp/socket_server.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Types = std::vector<uint32_t>;
using Events = std::vector<std::string>;

// Parts that are missing or not numeric become 0, as in "x:abc", and a number too large for 32
// bits stops at INT32_MAX. Parsing accepts these texts without an error.
TEST(ServerAddress, ParsesHostPortAndChannel) {
  struct Case {
    const char* text;
    const char* host;
    int32_t port, channel;
  } cases[] = {{"", "", 0, 0},          {"x", "x", 0, 0},          {":5", "", 5, 0},
               {"/5", "", 0, 5},        {":3/5", "", 3, 5},        {"x:3/5", "x", 3, 5},
               {"x/5", "x", 0, 5},      {"longer:123/456", "longer", 123, 456},
               {"x:abc", "x", 0, 0},    {"x:99999999999", "x", INT32_MAX, 0}};
  for (const Case& c : cases) {
    QVServerAddress address = QVServerAddress::parse(c.text);
    EXPECT_EQ(address.host, NBXString(c.host)) << c.text;
    EXPECT_EQ(address.port, c.port) << c.text;
    EXPECT_EQ(address.channel, c.channel) << c.text;
  }
}

// Port 0 counts as not given, so "x:0" and "x:abc" both yield 6260. The range is checked when the
// port is asked for: parse() alone accepts an oversized number, as the test above shows.
TEST(ServerAddress, DefaultsAndPortRange) {
  EXPECT_EQ(QVServerAddress::parse(":5").hostOrDefault(), NBXString("localhost"));
  EXPECT_EQ(QVServerAddress::parse("x:0").portOrDefault(), 6260);
  EXPECT_EQ(QVServerAddress::parse("x:abc").portOrDefault(), 6260);
  EXPECT_EQ(QVServerAddress::parse("x:65535").portOrDefault(), 65535);
  EXPECT_EQ(failureOf([] { QVServerAddress::parse("x:70000").portOrDefault(); }),
            "Quorvix connection failed, Wrong port number 70000.");
  EXPECT_EQ(failureOf([] { QVServerAddress::parse("x:-5").portOrDefault(); }),
            "Quorvix connection failed, Wrong port number -5.");
}

// Entries count from 1, and 0 returns the whole text. Empty entries keep their place: in "a,,b"
// entry 2 is empty and entry 3 is "b". A number past the end, here 4, gives an empty text.
TEST(ServerAddress, HostsSettingByHeadNumber) {
  EXPECT_EQ(QVServerAddress::entryForHead("a:1/2,b:3", 2), NBXString("b:3"));
  EXPECT_EQ(QVServerAddress::entryForHead("a:1/2,b:3", 0), NBXString("a:1/2,b:3"));
  EXPECT_EQ(QVServerAddress::entryForHead("a,,b", 2), NBXString(""));
  EXPECT_EQ(QVServerAddress::entryForHead("a,,b", 3), NBXString("b"));
  EXPECT_EQ(QVServerAddress::entryForHead("a,,b", 4), NBXString(""));
  // The channel number ends at the comma, so parsing a whole list yields its first entry: host a,
  // port 1, channel 2.
  QVServerAddress whole = QVServerAddress::parse("a:1/2,b:3");
  EXPECT_EQ(whole.host, NBXString("a"));
  EXPECT_EQ(whole.port, 1);
  EXPECT_EQ(whole.channel, 2);

  // An address set explicitly wins over the environment's entry for the head, and that wins over
  // "localhost". The client exists before the variable is set, so the choice isn't fixed at
  // construction.
  QVClientTcp client;
  EXPECT_EQ(client.getServerAddress(), NBXString("localhost"));
  ScopedEnvironment hosts("QV2HOST", "a:1/2,b:3");
  client.setHead(2);
  EXPECT_EQ(client.getServerAddress(), NBXString("b:3"));
  client.setServerAddress("set:1");
  EXPECT_EQ(client.getServerAddress(), NBXString("set:1"));
}

// A TCP client against a scripted loopback server, with the thread's window
// handler servicing the socket's notifications.
class ClientTcpTest : public ::testing::Test {
protected:
  // The server's listener is already open here, since members are constructed before this body, so
  // its port can be asked for.
  ClientTcpTest() {
    handler_ = new NBXFDHandlerWindow;
    handler_->makeDefault();
    client_.setServerAddress(server_.address().c_str());
    listeners_.registerWith(client_);
  }
  // Closing comes first, while the handler and the server are both still there.
  ~ClientTcpTest() override {
    client_.close();
    delete handler_;
    NBXFDHandler::releaseThreadRegistry();
  }

  // Runs the notifications until the condition holds (at most 5 s).
  bool pumpUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 5000) handler_->simpleMainLoop(20);
    return done();
  }
  // Searches the whole journal for the exact text, so an event recorded earlier also counts. A
  // second occurrence of the same event can't be awaited this way.
  bool heard(const std::string& event) {
    return pumpUntil([&] {
      return std::count(journal_.events.begin(), journal_.events.end(), event) > 0;
    });
  }

  // Constructed first and destroyed last, so it also covers a server thread that fails to join.
  Watchdog watchdog_{20000};
  // Must stay before server_, whose thread uses the script from construction on. Destruction in
  // reverse order joins that thread before the script goes.
  ServerScript script_;
  SocketServer server_{script_};
  NBXFDHandlerWindow* handler_;
  QVClientTcp client_;
  Journal journal_;
  RecordingListeners listeners_{journal_};
};

TEST_F(ClientTcpTest, ConnectRunsTheSequenceOverTheSocket) {
  // Gives host:port/3; the 3 comes back as the current channel at the end.
  client_.setServerAddress((server_.address() + "/3").c_str());
  script_.challenge = Bytes(16, 9);
  client_.setPassword("secret");
  client_.connect();
  EXPECT_TRUE(client_.isOpen());
  EXPECT_EQ(client_.getServerVersionBuild(), 2296);
  EXPECT_EQ(script_.receivedTypes(), (Types{5, 17, 19}));
  EXPECT_EQ(journal_.events, (Events{"connect 0"}));
  EXPECT_EQ(client_.currentChannel(), 3);
}

TEST_F(ClientTcpTest, RefusedLoginLeavesTheClientClosed) {
  MemoryLog log;
  script_.challenge = Bytes(16, 9);
  // One byte of value 0, not an empty result, is what refuses the login.
  script_.result = Bytes{0};
  EXPECT_EQ(failureOf<QVClientException>([&] { client_.connect(); }), "Incorrect password.");
  EXPECT_FALSE(client_.isOpen());
  EXPECT_TRUE(journal_.events.empty());
}

TEST_F(ClientTcpTest, UnsolicitedPacketsReachListenersThroughTheNotification) {
  client_.connect();
  script_.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload("one"));
  script_.sendPacket(QVPacketType::COMMAND_CALLBACK, streamOf([](NBXPersistentOutputStream& out) {
                       out.writeInt32(5);
                     }));
  // The packets travel in order on one connection, so once the later one is heard the earlier one
  // must be in the journal too.
  EXPECT_TRUE(heard("callback 5"));
  EXPECT_EQ(journal_.events, (Events{"connect 0", "message one", "callback 5"}));
}

TEST_F(ClientTcpTest, PacketBeforeTheReplyIsDispatchedDuringTheWait) {
  script_.pushBeforeVersionReply(QVPacketType::SERVER_MESSAGE, textPayload("early"));
  client_.connect();
  EXPECT_EQ(journal_.events, (Events{"message early", "connect 0"}));
}

TEST_F(ClientTcpTest, ListenerPumpingMessagesDuringAWaitLeavesTheReplyToTheWait) {
  // A script handler that shows a message box pumps the thread's messages
  // while the connect still waits for its version reply.
  script_.on(QVPacketType::VERSION_REQUEST, [](ServerScript& s, const Received&) {
    s.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload("early"));
  });
  // The listener sends the version reply itself and then pumps, so the reply can arrive inside the
  // nested loop. A notification that consumed it there would leave connect() waiting for a packet
  // already gone. The flag limits this to the first event; without it, "connect 0" or a later
  // message could queue another reply.
  bool pumped = false;
  journal_.during = [&] {
    if (pumped) return;
    pumped = true;
    script_.sendPacket(QVPacketType::VERSION_REPLY, script_.version);
    handler_->simpleMainLoop(300);
  };
  MemoryLog log;
  client_.connect();
  EXPECT_EQ(client_.getServerVersionBuild(), 2296);
  EXPECT_EQ(journal_.events, (Events{"message early", "connect 0"}));
  EXPECT_TRUE(log.reports().empty());
  // Shows that ordinary notifications still work once the wait is over.
  script_.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload("later"));
  EXPECT_TRUE(heard("message later"));
}

TEST_F(ClientTcpTest, ServerCloseTellsTheDisconnectOnce) {
  MemoryLog log;
  client_.connect();
  script_.closeConnection();
  EXPECT_TRUE(heard("disconnect 0"));
  // Pumps on after the event was heard, so a second disconnect would have time to show up in the
  // exact comparison below.
  handler_->simpleMainLoop(200);
  EXPECT_EQ(journal_.events, (Events{"connect 0", "disconnect 0"}));
  EXPECT_FALSE(client_.isOpen());
}

TEST_F(ClientTcpTest, BadMagicClosesAndTellsTheDisconnectOnce) {
  MemoryLog log;
  client_.connect();
  // Apart from its magic this is an ordinary message packet, yet no "message x" may reach the
  // journal.
  script_.send(frameOf(16, textPayload("x"), 0x51565002));
  EXPECT_TRUE(heard("disconnect 0"));
  handler_->simpleMainLoop(200);
  EXPECT_EQ(journal_.events, (Events{"connect 0", "disconnect 0"}));
  EXPECT_EQ(log.reports().front(), "ERROR |QVClientStream: server read failed, Communication "
                                   "error, Bad magic in packet header");
}

TEST_F(ClientTcpTest, ServerClosingInsteadOfTheVersionReplyFailsTheConnect) {
  MemoryLog log;
  script_.on(QVPacketType::VERSION_REQUEST, [](ServerScript& s, const Received&) { s.closeConnection(); });
  std::string failure = failureOf<QVClientException>([&] { client_.connect(); });
  // A starts-with test: rfind from position 0 can match nowhere else, and the rest of the text is
  // left open.
  EXPECT_EQ(failure.rfind("Can't get server version, ", 0), 0u) << failure;
  EXPECT_FALSE(client_.isOpen());
  // A connect that failed tells neither a connect nor a disconnect.
  EXPECT_TRUE(journal_.events.empty());
}

TEST_F(ClientTcpTest, ReconnectsAfterTheServerClosed) {
  client_.connect();
  script_.closeConnection();
  EXPECT_TRUE(heard("disconnect 0"));
  // No close() in between: handling the server's close is enough to make the client connectable
  // again.
  client_.connect();
  EXPECT_TRUE(client_.isOpen());
  // The server counts a connection before it serves it, so the second is included by the time
  // connect() returns.
  EXPECT_EQ(server_.connections(), 2);
  EXPECT_EQ(journal_.events, (Events{"connect 0", "disconnect 0", "connect 0"}));
}

TEST_F(ClientTcpTest, DisconnectListenerConnectingAgainKeepsTheNewConnection) {
  struct Case {
    const char* name;
    std::function<void(ServerScript&, QVClientTcp&)> lose;
  } cases[] = {
      {"close in the middle of a packet",
       [](ServerScript& s, QVClientTcp&) {
         const Bytes frame = frameOf(16, textPayload("cut short"));
         s.send(Bytes(frame.begin(), frame.begin() + 16));
         s.closeConnection();
       }},
      {"close instead of a reply",
       [](ServerScript& s, QVClientTcp& client) {
         s.on(QVPacketType::ZONE_STATE_GET, [](ServerScript& server, const Received&) {
           server.closeConnection();
         });
         EXPECT_FALSE(failureOf([&] { client.getZoneState1("A"); }).empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLog log;
    journal_.events.clear();
    client_.connect();
    bool reconnected = false;
    journal_.during = [&] {
      if (journal_.events.back() != "disconnect 0" || reconnected) return;
      reconnected = true;
      client_.connect();
    };
    c.lose(script_, client_);
    EXPECT_TRUE(pumpUntil([&] { return journal_.events.size() >= 3; }));
    handler_->simpleMainLoop(300);  // whatever the old socket still had to say
    EXPECT_EQ(journal_.events, (Events{"connect 0", "disconnect 0", "connect 0"}));
    ASSERT_TRUE(client_.isOpen());
    client_.deleteNode("later");
    EXPECT_TRUE(pumpUntil([&] { return !script_.receivedTypes().empty() &&
                                       script_.receivedTypes().back() == 0; }));
    journal_.during = nullptr;
    client_.close();
  }
}

TEST_F(ClientTcpTest, RefusedConnectionIsAClientFailure) {
  client_.setServerAddress(("127.0.0.1:" + std::to_string(loopback::freePort())).c_str());
  std::string failure = failureOf<QVClientException>([&] { client_.connect(); });
  EXPECT_EQ(failure.rfind("Quorvix connection failed, Can't connect to 127.0.0.1", 0), 0u) << failure;
  EXPECT_FALSE(client_.isOpen());
}

TEST_F(ClientTcpTest, AsyncRegistryIsFixedWhileTheSocketExists) {
  NBXFDHandlerWindow other;
  // While no socket exists the registry may change freely. Null is set again so that the connect
  // uses the thread's default handler.
  client_.setAsyncRegistry(&other);
  client_.setAsyncRegistry(nullptr);
  client_.connect();
  EXPECT_EQ(failureOf<QVClientException>([&] { client_.setAsyncRegistry(&other); }),
            "Cannot change AsyncRegistry while client is open");
  client_.setAsyncRegistry(nullptr);  // unchanged: accepted
  client_.close();
  client_.setAsyncRegistry(&other);
  // The local handler is destroyed before client_, so the client must not be left holding it.
  client_.setAsyncRegistry(nullptr);
}

TEST_F(ClientTcpTest, ZoneStateQueryOverTheSocket) {
  script_.on(QVPacketType::ZONE_STATE_GET, [](ServerScript& s, const Received&) {
    s.sendPacket(QVPacketType::ZONE_STATE, zonesPayload({{"A", true}}));
  });
  client_.connect();
  EXPECT_TRUE(client_.getZoneState1("A"));
}

}  // namespace
