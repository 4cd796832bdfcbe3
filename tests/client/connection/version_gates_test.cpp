/*
 * Checks which client calls depend on the build the server gave at connect, mostly by trying the
 * last build below a limit and the limit itself. Refused callback and pick listeners are logged as
 * errors, while error log and zone state calls write a notice to standard output, which
 * CoutCapture collects. Whether a call took effect is read from the packets the script received or
 * from the journal. The last tests cover zone interest, zone tables and the tie between master and
 * slave clients.
 */
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

using Types = std::vector<uint32_t>;
using Events = std::vector<std::string>;

// A client connected to a server of the build, what it sent cleared.
struct Connected {
  // The version must be set before connect; the script's default handler reads it when the request
  // arrives. Clearing afterwards keeps the packets of the connect out of the expected lists.
  explicit Connected(uint32_t build) {
    server.version = versionWords(build, 0);
    client.connect();
    server.clearReceived();
  }
  ServerScript server;
  MemoryClient client{server};
};

// Standard output while it lives: where notices go without a trace file.
class CoutCapture {
public:
  // Swapping the buffer returns the old one, which is kept for the destructor.
  CoutCapture() : previous_(std::cout.rdbuf(text_.rdbuf())) {}
  // Without this, std::cout would go on writing into a buffer that dies with text_.
  ~CoutCapture() { std::cout.rdbuf(previous_); }
  std::string text() const { return text_.str(); }

private:
  // Must stay declared before previous_, whose initializer already uses this stream's buffer.
  std::ostringstream text_;
  std::streambuf* previous_;
};

TEST(VersionGates, CommandCallbackListenersNeedBuild2014) {
  struct Case {
    uint32_t build;
    bool stored;
  } cases[] = {{2013, false}, {2014, true}, {1, false}};
  for (const Case& c : cases) {
    MemoryLog log;
    Connected connected(c.build);
    Journal journal;
    RecordingCallback listener(journal);
    connected.client.addCommandCallbackListener(&listener);
    // Fired by hand, with no packet from the server: the journal then shows whether the listener
    // was kept.
    connected.client.fireCommandCallback(9);
    EXPECT_EQ(journal.events, c.stored ? Events{"callback 9"} : Events{}) << c.build;
    EXPECT_EQ(log.reports(),
              c.stored ? Events{} : Events{"ERROR |CallbackCommands not supported by server"});
  }
}

TEST(VersionGates, PickResultListenersNeedBuild2286) {
  for (uint32_t build : {2285u, 2286u}) {
    MemoryLog log;
    Connected connected(build);
    Journal journal;
    RecordingPick listener(journal);
    connected.client.addPickResultListener(&listener);
    connected.client.firePickResult(NBXWString("<pick/>"));
    bool stored = build == 2286;
    EXPECT_EQ(journal.events, stored ? Events{"pick <pick/>"} : Events{}) << build;
    EXPECT_EQ(log.reports(), stored ? Events{} : Events{"ERROR |PickResults not supported by server"});
  }
}

TEST(VersionGates, ListenersAddedBeforeAnyConnectAreStored) {
  ServerScript server;
  MemoryClient client(server);
  Journal journal;
  RecordingCallback callback(journal);
  RecordingPick pick(journal);
  // No connect has given a build yet, so neither listener is refused, although both kinds have a
  // limit.
  client.addCommandCallbackListener(&callback);
  client.addPickResultListener(&pick);
  client.fireCommandCallback(1);
  client.firePickResult(NBXWString("p"));
  EXPECT_EQ(journal.events, (Events{"callback 1", "pick p"}));
}

TEST(VersionGates, ErrLogInterestNeedsBuild1878) {
  for (uint32_t build : {1877u, 1878u}) {
    // Stands before the client so that notices from the connect are caught too.
    CoutCapture out;
    Connected connected(build);
    Journal journal;
    RecordingErrLog first(journal), second(journal);
    connected.client.addErrLogListener(&first);
    connected.client.addErrLogListener(&second);
    connected.client.removeErrLogListener(&first);
    connected.client.removeErrLogListener(&second);
    // Only the first listener added and the last one removed send a packet: 11, then 12. The
    // second add and the first removal are silent. Below the limit nothing is sent at all.
    EXPECT_EQ(connected.server.receivedTypes(), build == 1878 ? (Types{11, 12}) : Types{}) << build;
  }
}

TEST(VersionGates, ErrLogInterestIsReplayedAtConnectFrom1878) {
  for (uint32_t build : {1877u, 1878u}) {
    CoutCapture out;
    ServerScript server;
    server.version = versionWords(build, 0);
    MemoryClient client(server);
    Journal journal;
    RecordingErrLog listener(journal);
    // Added while nothing is connected, so the interest can reach the server only from within
    // connect, after the version reply.
    client.addErrLogListener(&listener);
    client.connect();
    // Packet 17 is missing from both lists because these builds lie below the first that logs in.
    EXPECT_EQ(server.receivedTypes(), build == 1878 ? (Types{5, 11}) : (Types{5})) << build;
    // Below it, the notice is written whether the trace is on or not.
    EXPECT_EQ(out.text(), build == 1878 ? "" : "ErrLogListeners not supported by server\n");
  }
}

TEST(VersionGates, ZoneStateSetAndQueryNeedBuild2016) {
  for (uint32_t build : {2015u, 2016u}) {
    CoutCapture out;
    Connected connected(build);
    connected.server.on(QVPacketType::ZONE_STATE_GET, [](ServerScript& s, const Received&) {
      s.sendPacket(QVPacketType::ZONE_STATE, zonesPayload({{"A", true}}));
    });
    QVZonesState states;
    // Starts as false while the script answers true, so the value afterwards tells whether the
    // query was filled from a reply.
    states.set("A", false);
    // The script has no answer for packet 2. A client that waited for one would find the queue
    // empty and fail.
    connected.client.setZoneStateRequest(states);
    connected.client.getZoneState(states);
    if (build == 2016) {
      EXPECT_EQ(connected.server.receivedTypes(), (Types{2, 3}));
      EXPECT_TRUE(states.get("A"));
      EXPECT_EQ(out.text(), "");
    } else {
      EXPECT_TRUE(connected.server.received().empty());
      EXPECT_FALSE(states.get("A"));
      EXPECT_EQ(out.text(),
                "setZoneStateRequest not supported by server\ngetZoneState not supported by server\n");
    }
  }
}

TEST(VersionGates, ZoneInterestFollowsTheFirstAndLastListenerOfAZone) {
  Connected connected(2296);
  Journal journal;
  RecordingZone one(journal), two(journal);
  QVClient& client = connected.client;
  client.addZoneNotifyListener("Z", &one);
  client.addZoneNotifyListener("Z", &two);
  // One listener of the zone remains, so no packet goes out: the list still holds just the 7 from
  // the first add.
  client.removeZoneNotifyListener("Z", &one);
  EXPECT_EQ(connected.server.receivedTypes(), (Types{7}));
  client.removeZoneNotifyListener("Z", &two);
  // A zone that never had a listener still sends packet 8, with the name as given.
  client.removeZoneNotifyListener("never", &two);
  std::vector<Received> sent = connected.server.received();
  ASSERT_EQ(connected.server.receivedTypes(), (Types{7, 8, 8}));
  EXPECT_EQ(zoneNameOf(sent[1].payload), "Z");
  EXPECT_EQ(zoneNameOf(sent[2].payload), "never");
}

TEST(VersionGates, ZoneListenersHearTablesWithTheirZone) {
  Connected connected(2296);
  Journal journal;
  RecordingZone all(journal, "all"), z(journal, "z");
  // The empty name stands for every zone: this listener hears both tables, while the other hears
  // only the one that contains Z. A zone counts when it is in the table, even with the state
  // false.
  connected.client.addZoneNotifyListener("", &all);
  connected.client.addZoneNotifyListener("Z", &z);
  connected.client.fireZoneNotify([] {
    QVZonesState states;
    states.set("Y", true);
    return states;
  }());
  connected.client.fireZoneNotify([] {
    QVZonesState states;
    states.set("Z", false);
    return states;
  }());
  EXPECT_EQ(journal.events, (Events{"all Y=1", "all Z=0", "z Z=0"}));
}

TEST(VersionGates, SlavesBelongToOneMaster) {
  MemoryLog log;
  ServerScript server;
  MemoryClient master(server), other(server), slave(server);
  master.addSlave(&slave);
  other.addSlave(&slave);
  // Refused because slave already has a master, so masters and slaves form one level only.
  slave.addSlave(&other);
  EXPECT_EQ(log.reports(), (Events{"ERROR |Slave already belongs to other master",
                                   "ERROR |Slave cannot have other slaves"}));
  // Null releases the slave: the next add, refused before, now passes without a third report.
  master.removeSlave(nullptr);
  other.addSlave(&slave);
  EXPECT_EQ(log.reports().size(), 2u);
}

}  // namespace
