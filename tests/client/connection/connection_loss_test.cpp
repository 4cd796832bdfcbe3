// A server that goes away, as the client meets it: whichever check sees the
// loss first (the open test before a read, of a send, the read itself), the
// waiting call fails with a text that says the connection is gone, the
// disconnect listeners hear of it once, and a listener that connects again
// keeps its new connection. The memory transport's close comes after a
// chosen number of open tests that still pass, as a real close arrives
// between two of them.
#include "object/attribute/attribute_int32.h"
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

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

}  // namespace
