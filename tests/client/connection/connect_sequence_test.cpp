/*
 * Runs a client against a scripted server in memory and checks the packets that connecting sends,
 * the version it derives and the events its listeners record. The script is set up before connect:
 * its version reply decides whether a login follows, and a handler put on a packet type takes the
 * place of the normal answer. After the version and any login, the client sends its stored
 * projects and interests, and then calls the connect listeners. The tests compare packet types as
 * numbers, in the order the server received them.
 */
#include "client/command/set_project_command.h"
#include "object/reflection/class.h"
#include "client/action/channel_action.h"
#include "client/action/immediate_action.h"
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Types = std::vector<uint32_t>;
using Events = std::vector<std::string>;

// Whether the payload holds the text, in 8-bit or in UTF-16 form.
bool holdsText(const Bytes& payload, const std::string& text) {
  // A zero byte before each character gives big-endian UTF-16, which is right for ASCII text only:
  // "ze" becomes 00 7A 00 65.
  Bytes wide;
  for (char c : text) {
    wide.push_back(0);
    wide.push_back(static_cast<uint8_t>(c));
  }
  auto holds = [&](const Bytes& needle) {
    return std::search(payload.begin(), payload.end(), needle.begin(), needle.end()) !=
           payload.end();
  };
  return holds(Bytes(text.begin(), text.end())) || holds(wide);
}

TEST(ConnectSequence, ReplaysProjectsInterestsThenCallsConnectListeners) {
  MemoryLog log;
  ServerScript server;
  server.version = versionWords(2200, 0);  // below the login
  MemoryClient client(server);
  Journal journal;
  RecordingListeners listeners(journal);
  listeners.registerWith(client);
  RecordingZone zoneA(journal), zoneA2(journal), zoneLower(journal);
  client.setChannel(3);
  client.setProject(NBXWString("three"));
  client.setChannel(5);
  client.setProject(NBXWString(""));
  client.setChannel(0);
  client.setProject(NBXWString("zero"));
  client.addErrLogListener(&listeners.errLog);
  client.addZoneNotifyListener("a", &zoneLower);
  client.addZoneNotifyListener("A", &zoneA);
  client.addZoneNotifyListener("A", &zoneA2);
  server.clearReceived();  // closed: the calls above sent nothing anyway

  // Runs while a listener is being told, so it proves that all six packets were out before the
  // first connect listener ran.
  journal.during = [&] { EXPECT_EQ(server.receivedTypes().size(), 6u); };
  client.connect();
  // 5 asks for the version, and no login (17) follows for build 2200. The two 0s are the projects
  // of channels 0 and 3; channel 5 has an empty project and sends nothing. 11 is the error-log
  // interest. The 7s are the zones, one per name, so the two listeners on "A" share one packet.
  EXPECT_EQ(server.receivedTypes(), (Types{5, 0, 0, 11, 7, 7}));
  std::vector<Received> sent = server.received();
  EXPECT_TRUE(holdsText(sent[1].payload, "QVImmediateAction"));
  EXPECT_TRUE(holdsText(sent[1].payload, "zero"));
  EXPECT_TRUE(holdsText(sent[2].payload, "QVChannelAction"));
  EXPECT_TRUE(holdsText(sent[2].payload, "three"));
  // Zones go out in name order, not in the order they were added: "a" was registered first, but
  // "A" sorts before it.
  EXPECT_EQ(zoneNameOf(sent[4].payload), "A");
  EXPECT_EQ(zoneNameOf(sent[5].payload), "a");
  EXPECT_EQ(journal.events, (Events{"connect 0"}));
  EXPECT_TRUE(log.reports().empty());
  EXPECT_EQ(client.getServerVersion(), NBXString("2200"));
}

TEST(ConnectSequence, VersionWordsGiveTextCodeAndBuild) {
  ServerScript server;
  server.version = versionWords(0x40000000 + 2295, 107);
  MemoryClient client(server);
  client.connect();
  EXPECT_EQ(client.getServerVersionMajor(), 4);
  EXPECT_EQ(client.getServerVersionMinor(), 1);
  EXPECT_EQ(client.getServerVersionBuild(), 2295);
  // The 0x40000000 bit shows up only as "debug" in the text and is not part of the build.
  // Sub-number 107 means beta 7, so the code is 2295 * 1000 + 7.
  EXPECT_EQ(client.getServerVersionCode(), 2295007);
  EXPECT_EQ(client.getServerVersion(), NBXString("2295beta7 debug"));
  EXPECT_EQ(server.receivedTypes(), (Types{5, 17}));
}

// Sub-numbers up to 100 are releases, coded build * 1000 + 100 + sub; above 100 they are betas,
// coded build * 1000 + sub - 100. A beta therefore compares lower than the release of its build:
// 2295beta6 is 2295006, and plain 2295 would be 2295100.
TEST(ConnectSequence, VersionCodeOfEachSubNumberKind) {
  struct Case {
    uint32_t build, sub;
    int32_t code;
    const char* text;
  } cases[] = {
      {2290, 0, 2290100, "2290"},     {2295, 3, 2295103, "2295.3"},
      {2295, 100, 2295200, "2295.100"}, {2295, 101, 2295001, "2295beta1"},
      {2295, 106, 2295006, "2295beta6"},
      // No server sends such a build; the code wraps instead of overflowing.
      {0x3FFFFFFF, 0, static_cast<int32_t>(static_cast<uint32_t>(int64_t(0x3FFFFFFF) * 1000 + 100)),
       "1073741823"},
  };
  for (const Case& c : cases) {
    ServerScript server;
    server.version = versionWords(c.build, c.sub);
    MemoryClient client(server);
    client.connect();
    // For the last row the product is 250 * 2^32 - 1000, so adding 100 and keeping 32 bits leaves
    // -900.
    EXPECT_EQ(client.getServerVersionCode(), c.code) << c.text;
    EXPECT_EQ(client.getServerVersion(), NBXString(c.text));
  }
}

TEST(ConnectSequence, ClosedClientHasNoVersion) {
  ServerScript server;
  MemoryClient client(server);
  // 100 is what the release formula gives for build 0 and sub-number 0, so a closed client's code
  // is not zero.
  EXPECT_EQ(client.getServerVersionCode(), 100);
  client.connect();
  EXPECT_EQ(client.getServerVersionBuild(), 2296);
  client.close();
  EXPECT_FALSE(client.isOpen());
  EXPECT_EQ(client.getServerVersionCode(), 100);
}

TEST(ConnectSequence, ServerClosingInsteadOfTheVersionReplyFailsTheConnect) {
  MemoryLog log;
  ServerScript server;
  server.on(QVPacketType::VERSION_REQUEST, [](ServerScript& s, const Received&) { s.closeConnection(); });
  MemoryClient client(server);
  Journal journal;
  RecordingListeners listeners(journal);
  listeners.registerWith(client);
  EXPECT_EQ(failureOf<QVClientException>([&] { client.connect(); }),
            "Can't get server version, Communication error, the server closed the connection");
  EXPECT_FALSE(client.isOpen());
  // The failed connect leaves the same code as a client that never connected.
  EXPECT_EQ(client.getServerVersionCode(), 100);
  // The exception tells the failure: neither connect nor disconnect listeners.
  EXPECT_TRUE(journal.events.empty());
  EXPECT_EQ(log.reports(), (Events{"WARNING |Can't get server version, Communication error, "
                                   "the server closed the connection"}));
}

TEST(ConnectSequence, ShortVersionReplyFailsTheConnect) {
  MemoryLog log;
  ServerScript server;
  Bytes shortReply = versionWords(2296, 0);
  // One byte less than the 20 a version reply must have.
  shortReply.resize(19);
  server.version = shortReply;
  MemoryClient client(server);
  Journal journal;
  RecordingListeners listeners(journal);
  listeners.registerWith(client);
  EXPECT_EQ(failureOf<QVClientException>([&] { client.connect(); }),
            "Can't get server version, Communication error, Version reply of 19 bytes, 20 expected");
  EXPECT_FALSE(client.isOpen());
  EXPECT_TRUE(journal.events.empty());
}

TEST(ConnectSequence, ConnectListenerFailureIsNotTheConnects) {
  MemoryLog log;
  ServerScript server;
  MemoryClient client(server);
  Journal journal;
  RecordingConnect first(journal), second(journal);
  client.addConnectListener(&first);
  client.addConnectListener(&second);
  // The hook runs after the event is recorded, so the first listener leaves its "connect 0" and
  // then throws. The second is never reached, yet connect returns normally and the connection
  // stays open.
  journal.during = [] { throw std::runtime_error("not ours"); };
  client.connect();
  EXPECT_TRUE(client.isOpen());
  // A foreign exception ends the walk silently.
  EXPECT_EQ(journal.events, (Events{"connect 0"}));
}

TEST(ConnectSequence, ActionsAreDroppedWhileClosedAndEmptyOnesNeverSent) {
  ServerScript server;
  MemoryClient client(server);
  QVImmediateAction closedAction;
  closedAction.addCommand(new QVSetProjectCommand(NBXWString("p")));
  client.sendAction(closedAction);
  EXPECT_EQ(client.writes, 0);
  client.connect();
  server.clearReceived();
  QVChannelAction empty;
  empty.setChannel(5);
  // Choosing a channel does not count as content: without a command the action is dropped even on
  // an open connection.
  client.sendAction(empty);
  EXPECT_TRUE(server.received().empty());
  // The earlier drop did not use the action up; the same object now goes out as one packet.
  client.sendAction(closedAction);
  EXPECT_EQ(server.receivedTypes(), (Types{0}));
}

TEST(ConnectSequence, ProjectIsKeptPerChannel) {
  ServerScript server;
  MemoryClient client(server);
  client.setChannel(2);
  client.setProject(NBXWString("two"));
  client.setChannel(-1);
  // Channel -1 was given no project, so it reads as empty instead of showing the one from channel
  // 2.
  EXPECT_EQ(printed(client.getProject()), "");
  client.setChannel(2);
  EXPECT_EQ(printed(client.getProject()), "two");
}

TEST(ConnectSequence, ReconnectAfterCloseRunsTheSequenceAgain) {
  ServerScript server;
  MemoryClient client(server);
  Journal journal;
  RecordingListeners listeners(journal);
  listeners.registerWith(client);
  client.connect();
  client.close();
  client.connect();
  // Closing from the client's side tells no disconnect listener, so only the two connects are
  // recorded.
  EXPECT_EQ(journal.events, (Events{"connect 0", "connect 0"}));
  // The second connect asks for the version and logs in again; nothing is carried over from the
  // first connection.
  EXPECT_EQ(server.receivedTypes(), (Types{5, 17, 5, 17}));
}

}  // namespace
