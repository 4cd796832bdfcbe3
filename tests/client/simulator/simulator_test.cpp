/*
 * Runs a TCP client against a simulator process and checks both ends: what the client returns and
 * tells its listeners, and what the simulator logged. Each test starts the simulator with switches
 * that script its behaviour, takes the server address from it and then connects. Listener events
 * collect in a journal, which heard() polls while it runs the window handler. Tests that read the
 * simulator's lines first call awaitEnd(), once the client has closed or failed to connect.
 */
#include "client/connection/client_tcp.h"
#include "client/connection/packet.h"
#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_window.h"

#include "tests/client/connection/recording_listeners.h"
#include "tests/client/simulator/simulator_process.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Events = std::vector<std::string>;

const char kConstant[] = "00112233445566778899aabbccddeeff01234567";

// A TCP client on the thread's window handler, listening with one listener
// of each kind.
class SimulatorTest : public ::testing::Test {
protected:
  // The members already exist when this body runs, so the handler becomes the thread's default
  // after the client is constructed but before a test connects.
  SimulatorTest() {
    handler_ = new NBXFDHandlerWindow;
    handler_->makeDefault();
    listeners_.registerWith(client_);
  }
  // The client closes while its handler and listeners still exist. client_ itself is destroyed
  // after this body, when the handler is gone, so the close can't be left to its destructor.
  ~SimulatorTest() override {
    client_.close();
    delete handler_;
    NBXFDHandler::releaseThreadRegistry();
  }

  // Pumps the handler in short slices until the journal holds exactly this text, for about 5 s at
  // most. An event recorded earlier succeeds without pumping. The unsigned tick difference stays
  // right when GetTickCount wraps.
  bool heard(const std::string& event) {
    const DWORD start = GetTickCount();
    auto found = [&] {
      return std::count(journal_.events.begin(), journal_.events.end(), event) > 0;
    };
    while (!found() && GetTickCount() - start < 5000) handler_->simpleMainLoop(20);
    return found();
  }

  Watchdog watchdog_{60000};
  // Holds the value the tests also pass as --constant, so in the refused login the password is
  // what differs between the two sides. Declared before client_, it is set before the client is
  // constructed.
  ScopedEnvironment constant_{"QV2AUTHCONST", kConstant};
  NBXFDHandlerWindow* handler_;
  QVClientTcp client_;
  Journal journal_;
  RecordingListeners listeners_{journal_};
};

TEST_F(SimulatorTest, SessionDecodesCleanlyOnBothSides) {
  SimulatorProcess simulator({"--password", "secret", "--constant", kConstant, "--challenge",
                              "random", "--auth-result", "check", "--zone", "Z=on"});
  client_.setServerAddress(simulator.address().c_str());
  client_.setPassword("secret");
  RecordingZone zone(journal_);
  client_.addZoneNotifyListener("Z", &zone);
  client_.addErrLogListener(&listeners_.errLog);
  client_.setProject(NBXWString("News"));
  client_.connect();
  EXPECT_EQ(client_.getServerVersion(), NBXString("2296"));
  EXPECT_TRUE(client_.getZoneState1("Z"));

  client_.beginImmediate(false);
  client_.transactionBegin("update", false);
  client_.deleteNode("Root/T/old");
  client_.setAttribute("Root/T/text", "string", NBXString("Hello"));
  client_.transactionEnd();
  // The id ties the request to its event, so waiting for "callback" with this id can't be
  // satisfied by another callback.
  int32_t id = client_.commandCallback();
  client_.end();
  EXPECT_TRUE(heard("callback " + std::to_string(id)));
  client_.close();
  simulator.awaitEnd();

  EXPECT_EQ(simulator.problems(), Lines{});
  Lines auth = simulator.linesWith("\"answer_matches\"");
  // Fatal on a mismatch, because auth[0] below needs an entry.
  ASSERT_EQ(auth.size(), 1u);
  EXPECT_NE(auth[0].find("\"answer_matches\": true"), std::string::npos) << auth[0];
  // The two edits between begin and end share one packet, so the count is 2 and not 3.
  EXPECT_EQ(simulator.linesWith("\"name\": \"ACTION\"").size(), 2u);  // the project, the list
}

TEST_F(SimulatorTest, WrongPasswordIsRefused) {
  MemoryLog log;
  SimulatorProcess simulator({"--password", "secret", "--constant", kConstant, "--challenge",
                              "random", "--auth-result", "check"});
  client_.setServerAddress(simulator.address().c_str());
  client_.setPassword("guess");
  EXPECT_EQ(failureOf<QVClientException>([&] { client_.connect(); }), "Incorrect password.");
  EXPECT_FALSE(client_.isOpen());
  simulator.awaitEnd();
  Lines auth = simulator.linesWith("\"answer_matches\"");
  ASSERT_EQ(auth.size(), 1u);
  EXPECT_NE(auth[0].find("\"answer_matches\": false"), std::string::npos) << auth[0];
}

TEST_F(SimulatorTest, FaultsOfTheVersionReply) {
  struct Case {
    const char* fault;
    const char* failure;  // "" for a connect that succeeds
  } cases[] = {
      {"split:6", ""},
      {"bad-magic:6", "Can't get server version, Communication error, Bad magic in packet header"},
      {"over-length:6", "Can't get server version, Communication error, Wrong packet length"},
      {"empty:6", "Can't get server version, Communication error, Version reply of 0 bytes, 20 expected"},
      {"truncate:6:12", "Can't get server version, Communication error, Version reply of 12 bytes, 20 expected"},
  };
  for (const Case& c : cases) {
    MemoryLog log;
    SimulatorProcess simulator({"--challenge", "none", "--fault", c.fault});
    QVClientTcp client;
    client.setServerAddress(simulator.address().c_str());
    EXPECT_EQ(failureOf([&] { client.connect(); }), c.failure) << c.fault;
    // An empty failure text means the client must be open: "split:6" expects true, "truncate:6:12"
    // expects false. Each case has its own simulator and client, so a broken connection can't
    // affect the next.
    EXPECT_EQ(client.isOpen(), *c.failure == '\0') << c.fault;
    client.close();
  }
}

TEST_F(SimulatorTest, PushesBeforeAReplyAndAfterTheHandshake) {
  SimulatorProcess simulator(
      {"--challenge", "none", "--zone", "Z=off", "--push",
       "{\"when\": \"before-reply:3\", \"packet\": {\"type\": 16, \"text\": \"first\"}}",
       "--push", "{\"when\": \"handshake\", \"packet\": {\"type\": 14, \"id\": 77}}"});
  client_.setServerAddress(simulator.address().c_str());
  client_.connect();
  EXPECT_FALSE(client_.getZoneState1("Z"));
  EXPECT_TRUE(heard("callback 77"));
  // Looked up without more pumping: the message must have been dispatched by now, during the
  // connect, the zone query or the wait above.
  EXPECT_NE(std::find(journal_.events.begin(), journal_.events.end(), "message first"),
            journal_.events.end());
  client_.close();
  simulator.awaitEnd();
  // Zone state false alone would not prove a query; the logged packet shows that one reached the
  // simulator.
  EXPECT_FALSE(simulator.linesWith("\"name\": \"ZONE_STATE_GET\"").empty());
  EXPECT_EQ(simulator.problems(), Lines{});
}

}  // namespace
