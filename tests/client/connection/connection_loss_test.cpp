// A server that goes away, as the client meets it: whichever check sees the
// loss first (the open test before a read, of a send, the read itself), the
// waiting call fails with a text that says the connection is gone, the
// disconnect listeners hear of it once, and a listener that connects again
// keeps its new connection. The memory transport's close comes after a
// chosen number of open tests that still pass, as a real close arrives
// between two of them.
#include "client/connection/client_operation.h"
#include "object/attribute/attribute_int32.h"
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using Events = std::vector<std::string>;

// The open test before the read saw the close, or the read met it.
const char kLostInWait[] = "Communication error, Client is not connected";
const char kReadMetTheClose[] = "Communication error, the server closed the connection";

struct Session {
  Session() {
    client.addConnectListener(&connectListener);
    client.addDisconnectListener(&disconnectListener);
  }
  // The server closes instead of answering type; the client's open tests
  // after the request see it once openTestsPassing more have passed.
  void closeInsteadOf(QVPacketType type, int openTestsPassing = 0) {
    server.on(type, [this, openTestsPassing](ServerScript&, const Received&) {
      client.openTestsBeforeClose = openTestsPassing;
    });
  }
  // The first disconnect listener call connects again.
  void reconnectWhenTold() {
    journal.during = [this] {
      if (journal.events.back() != "disconnect 0" || reconnected) return;
      reconnected = true;
      client.connect();
    };
  }

  MemoryLog log;
  ServerScript server;
  MemoryClient client{server};
  Journal journal;
  RecordingConnect connectListener{journal};
  RecordingDisconnect disconnectListener{journal};
  bool reconnected = false;
};

NBXPtr<NBXAttribute> number(int32_t value) { return NBXPtr<NBXAttribute>(new NBXAttributeInt32(value)); }

TEST(ConnectionLoss, EveryReplyWaitFailsWhenTheServerClosesInsteadOfAnswering) {
  struct Case {
    const char* name;
    QVPacketType closedInsteadOf;
    int openTestsPassing;
    bool duringConnect;
    std::function<void(MemoryClient&)> call;
    std::string failure;
  };
  const std::string version = "Can't get server version, ";
  auto connect = [](MemoryClient& c) { c.connect(); };
  auto zoneQuery = [](MemoryClient& c) { c.getZoneState1("A"); };
  auto remoteGet = [](MemoryClient& c) { c.remoteGetAttr("::o", "a"); };
  // The features question fails, then the set finds no connection.
  auto asyncSet = [](MemoryClient& c) { c.remoteSetAttrAsync("::o", "a", number(1)); };
  const Case cases[] = {
      {"version", QVPacketType::VERSION_REQUEST, 0, true, connect, version + kLostInWait},
      {"version, close seen late", QVPacketType::VERSION_REQUEST, 1, true, connect,
       version + kReadMetTheClose},
      {"login request", QVPacketType::AUTH_REQUEST, 0, true, connect, kLostInWait},
      {"login request, close seen late", QVPacketType::AUTH_REQUEST, 1, true, connect,
       kReadMetTheClose},
      {"login answer", QVPacketType::AUTH_ANSWER, 0, true, connect, kLostInWait},
      {"login answer, close seen late", QVPacketType::AUTH_ANSWER, 1, true, connect,
       kReadMetTheClose},
      {"zone query", QVPacketType::ZONE_STATE_GET, 0, false, zoneQuery, kLostInWait},
      {"zone query, close seen late", QVPacketType::ZONE_STATE_GET, 1, false, zoneQuery,
       kReadMetTheClose},
      {"remote get", QVPacketType::ROA_REQUEST, 0, false, remoteGet, kLostInWait},
      {"remote get, close seen late", QVPacketType::ROA_REQUEST, 1, false, remoteGet,
       kReadMetTheClose},
      {"features", QVPacketType::ROA_REQUEST, 0, false, asyncSet,
       "Communication error, Not connected"},
      {"features, close seen late", QVPacketType::ROA_REQUEST, 1, false, asyncSet,
       "Communication error, Not connected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.server.challenge = Bytes(16, 7);
    if (!c.duringConnect) s.client.connect();
    s.closeInsteadOf(c.closedInsteadOf, c.openTestsPassing);
    EXPECT_EQ(failureOf([&] { c.call(s.client); }), c.failure);
    EXPECT_FALSE(s.client.isOpen());
    // A connect that fails tells by its exception alone.
    EXPECT_EQ(s.journal.events, c.duringConnect ? Events{} : (Events{"connect 0", "disconnect 0"}));
    s.client.deleteNode("after");
    EXPECT_EQ(s.journal.events.size(), c.duringConnect ? 0u : 2u) << "told once";
  }
}

TEST(ConnectionLoss, SendOrPumpThatMeetsTheLossDropsAndTellsOnce) {
  struct Case {
    const char* name;
    std::function<void(MemoryClient&)> call;
  } cases[] = {
      {"command", [](MemoryClient& c) { c.deleteNode("x"); }},
      {"level", [](MemoryClient& c) {
         c.beginImmediate(true);
         c.deleteNode("x");
         c.end();
       }},
      {"zone state set", [](MemoryClient& c) { c.setZoneState1("A", true); }},
      {"pump", [](MemoryClient& c) { c.readAndDispatch(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.client.connect();
    s.server.clearReceived();
    s.client.peerClosed = true;
    c.call(s.client);
    EXPECT_EQ(s.journal.events, (Events{"connect 0", "disconnect 0"}));
    EXPECT_EQ(s.client.getServerVersionBuild(), 0);
    EXPECT_EQ(s.client.getDepth(), 0);
    c.call(s.client);
    EXPECT_EQ(s.journal.events.size(), 2u) << "told once";
    EXPECT_TRUE(s.server.received().empty());
  }
}

TEST(ConnectionLoss, OwnDisconnectTellsNobody) {
  Session s;
  s.client.connect();
  s.client.close();
  s.client.deleteNode("x");
  s.client.readAndDispatch();
  EXPECT_EQ(s.journal.events, Events{"connect 0"});
}

TEST(ConnectionLoss, ListenerConnectingAgainKeepsItsConnection) {
  struct Case {
    const char* name;
    std::function<void(Session&)> lose;
    std::function<void(MemoryClient&)> call;
    const char* failure;  // null: the call does not raise
  } cases[] = {
      {"open test in a wait",
       [](Session& s) { s.closeInsteadOf(QVPacketType::ZONE_STATE_GET); },
       [](MemoryClient& c) { c.getZoneState1("A"); }, kLostInWait},
      {"read in a wait",
       [](Session& s) {
         s.server.on(QVPacketType::ZONE_STATE_GET,
                     [](ServerScript& server, const Received&) { server.closeConnection(); });
       },
       [](MemoryClient& c) { c.getZoneState1("A"); },
       "Communication error, the server closed the connection"},
      {"close in the middle of a packet",
       [](Session& s) {
         const Bytes frame = frameOf(16, textPayload("cut"));
         s.server.send(Bytes(frame.begin(), frame.begin() + 14));
         s.server.closeConnection();
       },
       [](MemoryClient& c) { c.readAndDispatch(); }, nullptr},
      {"send", [](Session& s) { s.client.peerClosed = true; },
       [](MemoryClient& c) { c.deleteNode("dropped"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.client.connect();
    s.reconnectWhenTold();
    c.lose(s);
    s.server.clearReceived();
    EXPECT_EQ(failureOf([&] { c.call(s.client); }), c.failure ? c.failure : "");
    EXPECT_EQ(s.journal.events, (Events{"connect 0", "disconnect 0", "connect 0"}));
    EXPECT_TRUE(s.client.isOpen());
    EXPECT_EQ(s.client.getServerVersionBuild(), 2296);
    s.client.deleteNode("later");
    EXPECT_EQ(s.server.receivedTypes().back(), 0u) << "the command went out";
  }
}

TEST(ConnectionLoss, ZoneQueryWithoutAConnectionFails) {
  struct Case {
    const char* name;
    std::function<void(Session&)> before;
  } cases[] = {
      {"never connected", [](Session&) {}},
      {"closed by the client", [](Session& s) {
         s.client.connect();
         s.client.close();
       }},
      {"lost and told", [](Session& s) {
         s.client.connect();
         s.client.peerClosed = true;
         s.client.readAndDispatch();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    c.before(s);
    s.server.clearReceived();
    EXPECT_EQ(failureOf([&] { s.client.getZoneState1("A"); }), "Communication error, Not connected");
    EXPECT_TRUE(s.server.received().empty());
  }
}

// A server that ends every connection right after its login, and a
// disconnect listener that connects again and sends, as a script's does:
// the send meets the next loss while the listener runs. Each loss is told
// once, after the listener that met it returned, so the stack stays flat.
TEST(ConnectionLoss, ServerEndingEveryConnectionAfterTheLoginKeepsTheListenersStackFlat) {
  constexpr int kLosses = 3000;
  constexpr uintptr_t kFlat = 16 * 1024;  // a few calls deep, never one more per loss
  struct Reconnecting : QVDisconnectListener {
    explicit Reconnecting(Session& session) : s(session) {}
    void onServerDisconnect(int32_t head) override {
      s.journal.write("disconnect " + std::to_string(head));
      char here = 0;
      const auto depth = reinterpret_cast<uintptr_t>(&here);
      if (!first) first = depth;
      spread = std::max(spread, first > depth ? first - depth : depth - first);
      if (++losses == kLosses || spread > kFlat) return;
      s.client.connect();
      s.client.deleteNode("after the reconnect");
    }
    Session& s;
    int losses = 0;
    uintptr_t first = 0;
    uintptr_t spread = 0;
  };
  Session s;
  s.client.removeDisconnectListener(&s.disconnectListener);
  Reconnecting listener(s);
  s.client.addDisconnectListener(&listener);
  s.server.challenge = Bytes(16, 7);
  s.server.on(QVPacketType::AUTH_ANSWER, [&](ServerScript& server, const Received&) {
    server.sendPacket(QVPacketType::AUTH_RESULT, server.result);
    s.client.openTestsBeforeClose = 1;  // the result's read still finds it open
  });
  s.client.connect();
  s.client.deleteNode("first");
  EXPECT_LE(listener.spread, kFlat);
  ASSERT_EQ(listener.losses, kLosses);
  Events alternating;
  for (int i = 0; i < kLosses; ++i) {
    alternating.push_back("connect 0");
    alternating.push_back("disconnect 0");
  }
  EXPECT_EQ(s.journal.events, alternating) << "each connection told once, in turn";
}

// The connection a connect sequence runs for ends in the middle of it (the
// projects, the error-log interest, the 50 zone interests). A listener that
// connects again gets a connection of its own, made and told once; nothing
// more of the lost one's sequence follows. Without one, the sequence goes
// on as for any lost connection: its sends drop, its listeners are told.
TEST(ConnectionLoss, SequenceOfALostConnectionLeavesTheNextOneAlone) {
  struct Case {
    const char* name;
    QVPacketType lostAfter;
    bool reconnect;
    Events told;
  } cases[] = {
      {"project", QVPacketType::ACTION, true, {"disconnect 0", "connect 0"}},
      {"error-log interest", QVPacketType::ERRLOG_INTEREST_ON, true, {"disconnect 0", "connect 0"}},
      {"zone interest", QVPacketType::ZONE_INTEREST_ADD, true, {"disconnect 0", "connect 0"}},
      {"zone interest, nobody connects again", QVPacketType::ZONE_INTEREST_ADD, false,
       {"disconnect 0", "connect 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    for (int channel : {0, 3}) {
      s.client.setChannel(channel);
      s.client.setProject(L"P");
    }
    s.client.setChannel(-1);
    RecordingErrLog errLog(s.journal);
    s.client.addErrLogListener(&errLog);
    std::vector<std::unique_ptr<RecordingZone>> zones;
    for (int i = 0; i < 50; ++i) {
      zones.push_back(std::make_unique<RecordingZone>(s.journal));
      s.client.addZoneNotifyListener(("Z" + std::to_string(100 + i)).c_str(), zones.back().get());
    }
    s.server.on(c.lostAfter, [&](ServerScript&, const Received&) {
      if (s.client.connectionNumber() == 1) s.client.openTestsBeforeClose = 0;
    });
    if (c.reconnect) s.reconnectWhenTold();
    EXPECT_EQ(failureOf([&] { s.client.connect(); }), "");
    EXPECT_EQ(s.journal.events, c.told);
    EXPECT_EQ(s.client.isOpen(), c.reconnect);
    if (!c.reconnect) continue;
    std::vector<uint32_t> second = s.server.receivedTypes();
    second.erase(second.begin(), std::find(second.begin() + 1, second.end(), 5u));
    EXPECT_EQ(std::count(second.begin(), second.end(), 0u), 2) << "the two projects";
    EXPECT_EQ(std::count(second.begin(), second.end(), 11u), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), 7u), 50);
    EXPECT_EQ(second.size(), 2u + 2 + 1 + 50) << "version and login, then the sequence";
  }
}

// With silent errors, a write that runs the socket's disconnect hook (the
// peer gone) and then fails: the listener told by the hook connected again,
// and that connection is not the one that failed.
TEST(ConnectionLoss, SilentWriteFailureLeavesTheConnectionItsListenerMade) {
  Session s;
  s.client.setSilentErrors(true);
  s.client.connect();
  s.reconnectWhenTold();
  s.client.writesMeetTheClose = true;
  s.journal.during = [&, reconnect = s.journal.during] {
    s.client.writesMeetTheClose = false;
    reconnect();
  };
  MemoryLog log;
  s.client.deleteNode("lost");
  EXPECT_EQ(s.journal.events, (Events{"connect 0", "disconnect 0", "connect 0"}));
  EXPECT_TRUE(s.client.isOpen());
  EXPECT_EQ(log.reports(), (Events{"ERROR |QV2Client: IO error, Communication error, write failed"}));
}

// A write or a read of the transport that fails (a reset: no hook ran) is a
// loss like any: the call raises its failure and the listeners hear of it
// once, before the call returns.
TEST(ConnectionLoss, FailedWriteOrReadIsToldOnce) {
  struct Case {
    const char* name;
    std::function<void(MemoryClient&)> fail;
    std::function<void(MemoryClient&)> call;
    const char* failure;
  } cases[] = {
      {"write", [](MemoryClient& c) { c.failWrites = true; },
       [](MemoryClient& c) { c.deleteNode("x"); }, "Communication error, write failed"},
      {"request's write", [](MemoryClient& c) { c.failWrites = true; },
       [](MemoryClient& c) { c.getZoneState1("A"); }, "Communication error, write failed"},
      {"reply's read", [](MemoryClient& c) { c.failReads = true; },
       [](MemoryClient& c) { c.getZoneState1("A"); }, "Communication error, read failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.client.connect();
    c.fail(s.client);
    EXPECT_EQ(failureOf([&] { c.call(s.client); }), c.failure);
    EXPECT_EQ(s.journal.events, (Events{"connect 0", "disconnect 0"}));
    EXPECT_FALSE(s.client.isOpen());
    s.client.deleteNode("later");
    EXPECT_EQ(s.journal.events.size(), 2u) << "told once";
  }
}

// One operation of a caller (a script's call) meets the loss with its first
// send; the disconnect listener connects again and works in channel 3.
// Nothing more of the operation goes out on the listener's connection, its
// requests fail, and the channel it chose is the thread's again afterwards.
TEST(ConnectionLoss, CallThatMetTheLossSendsNothingOnTheListenersConnection) {
  struct Case {
    const char* name;
    std::function<void(MemoryClient&)> call;
    const char* failure;  // of the call; null: none
  } cases[] = {
      {"commands", [](MemoryClient& c) {
         c.deleteNode("first");
         c.deleteNode("second");
       }, nullptr},
      {"a flush of two levels", [](MemoryClient& c) {
         c.beginImmediate(false);
         c.deleteNode("first");
         c.beginImmediate(false);
         c.deleteNode("second");
         c.flush(0);
       }, nullptr},
      {"a request after a command", [](MemoryClient& c) {
         c.deleteNode("first");
         c.getZoneState1("A");
       }, "Communication error, Not connected"},
      {"a set after the features question", [](MemoryClient& c) {
         c.remoteSetAttrAsync("::o", "a", number(1));
       }, "Communication error, Not connected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.client.connect();
    s.client.peerClosed = true;
    s.journal.during = [&] {
      if (s.journal.events.back() != "disconnect 0" || s.reconnected) return;
      s.reconnected = true;
      s.client.connect();
      s.client.setChannel(3);
      s.client.deleteNode("listener's");
    };
    {
      QVClientOperation call(s.client);
      s.client.setChannel(2);
      EXPECT_EQ(failureOf([&] { c.call(s.client); }), c.failure ? c.failure : "");
      EXPECT_EQ(s.client.currentChannel(), 2);
      EXPECT_FALSE(s.client.operationHolds());
    }
    EXPECT_TRUE(s.client.operationHolds());
    EXPECT_EQ(s.journal.events, (Events{"connect 0", "disconnect 0", "connect 0"}));
    ASSERT_EQ(s.client.actions.size(), 1u);
    EXPECT_EQ(s.client.actions[0].connection, 2u);
    EXPECT_EQ(s.client.actions[0].channel, 3);
    EXPECT_EQ(s.client.actions[0].commands, std::vector<std::string>{"DeleteNode listener's"});
    s.client.setChannel(-1);
  }
}

}  // namespace
