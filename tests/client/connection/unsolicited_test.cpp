/*
 * Checks what a client does with packets it did not ask for, on two paths. One is readAndDispatch
 * on an open connection; the other is the reply wait inside connect, reached by queuing a packet
 * ahead of the version reply. A malformed packet is dropped during a wait but closes the
 * connection on the readable path, while a failing listener is only reported on both. Session
 * serves the tests that start connected; the wait tests build their client by hand, because the
 * push must be scripted before connect.
 */
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Types = std::vector<uint32_t>;
using Events = std::vector<std::string>;

// A client connected to a server of build 2296, listening with one
// listener of each kind.
struct Session {
  // Connect itself sends packets and writes "connect 0" to the journal. Both records are cleared
  // last, so a test's expected lists start from nothing.
  Session() {
    listeners.registerWith(client);
    client.addErrLogListener(&listeners.errLog);
    client.addZoneNotifyListener("A", &zone);
    client.connect();
    server.clearReceived();
    journal.events.clear();
  }
  ServerScript server;
  MemoryClient client{server};
  Journal journal;
  RecordingListeners listeners{journal};
  RecordingZone zone{journal};
};

// The event writes itself, so the payload follows its own stream form instead of a byte list kept
// here.
Bytes errLogPayload(const char* message) {
  NBXErrLogEvent event;
  event.setMessage(NBXString(message));
  return streamOf([&](NBXPersistentOutputStream& out) { event.write(out); });
}

Bytes callbackPayload(int32_t id) {
  return streamOf([&](NBXPersistentOutputStream& out) { out.writeInt32(id); });
}

// A string item whose count runs past the data.
Bytes overrunPayload() { return {0xDA, 0x0E, 0x00, 0x00, 0x00, 0x40, 0x00, 0x41}; }

TEST(Unsolicited, EachKindReachesItsListeners) {
  Session s;
  s.server.sendPacket(QVPacketType::ZONE_STATE, zonesPayload({{"A", true}}));
  s.server.sendPacket(QVPacketType::ERRLOG_EVENT, errLogPayload("disk full"));
  s.server.sendPacket(QVPacketType::COMMAND_CALLBACK, callbackPayload(42));
  s.server.sendPacket(QVPacketType::PICK_RESULT, textPayload("<pick/>"));
  s.server.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload("hello"));
  // One call takes one packet, hence five calls. A sixth would find the queue empty, which
  // MemoryClient treats as a closed server.
  for (int i = 0; i < 5; ++i) s.client.readAndDispatch();
  EXPECT_EQ(s.journal.events,
            (Events{"zone A=1", "errlog disk full", "callback 42", "pick <pick/>", "message hello"}));
  EXPECT_TRUE(s.client.isOpen());
}

TEST(Unsolicited, OtherTypesAreReportedAndDropped) {
  // Number 10 is the reply to a remote object request: with nobody waiting for it, it is as
  // unexpected as the rest. The frames are built from plain numbers and sent raw, without going
  // through QVPacketType.
  for (uint32_t type : {1u, 6u, 10u, 18u, 20u, 21u}) {
    MemoryLog log;
    Session s;
    s.server.send(frameOf(type, Bytes{1, 2, 3}));
    s.client.readAndDispatch();
    EXPECT_EQ(log.reports(), (Events{"WARNING |Unexpected async packet received " + std::to_string(type)}));
    EXPECT_TRUE(s.client.isOpen());
  }
}

TEST(Unsolicited, PacketsBeforeTheReplyAreDispatchedFirst) {
  ServerScript server;
  server.pushBeforeVersionReply(QVPacketType::SERVER_MESSAGE, textPayload("early"));
  MemoryClient client(server);
  Journal journal;
  RecordingListeners listeners(journal);
  listeners.registerWith(client);
  client.connect();
  // The pushed message is heard while connect still waits for the version, so it comes before the
  // connect event.
  EXPECT_EQ(journal.events, (Events{"message early", "connect 0"}));
}

TEST(Unsolicited, MalformedPacketDuringAWaitIsDroppedNotTheWaitersFailure) {
  MemoryLog log;
  ServerScript server;
  // The frame around this payload is intact and only its content is bad. The stream therefore
  // stays in step, and the version reply behind it can still be read.
  server.pushBeforeVersionReply(QVPacketType::SERVER_MESSAGE, overrunPayload());
  MemoryClient client(server);
  client.connect();
  EXPECT_TRUE(client.isOpen());
  EXPECT_EQ(client.getServerVersionBuild(), 2296);
  std::vector<std::string> reports = log.reports();
  ASSERT_EQ(reports.size(), 1u);
  // Searching from position 0 and expecting 0 means "starts with". The rest of the report is the
  // reason for the failure, which this test leaves open.
  EXPECT_EQ(reports[0].rfind("ERROR |QVClientStream: async packet 16 dropped, ", 0), 0u) << reports[0];
}

TEST(Unsolicited, ForeignListenerFailureDuringAWaitIsReported) {
  MemoryLog log;
  ServerScript server;
  server.pushBeforeVersionReply(QVPacketType::COMMAND_CALLBACK, callbackPayload(7));
  MemoryClient client(server);
  Journal journal;
  // The only listener on this journal. A connect listener would write to it too and run the
  // throwing action a second time.
  RecordingCallback callback(journal);
  client.addCommandCallbackListener(&callback);
  // An exception type from outside the client, so the report says "unknown exception" instead of
  // "script error".
  journal.during = [] { throw std::runtime_error("script error"); };
  client.connect();
  EXPECT_TRUE(client.isOpen());
  EXPECT_EQ(log.reports(),
            (Events{"ERROR |QVClientStream: listener of async packet 14 failed, unknown exception"}));
}

TEST(Unsolicited, ForeignListenerFailureOnTheReadablePathKeepsTheConnection) {
  MemoryLog log;
  Session s;
  s.journal.during = [] { throw std::runtime_error("script error"); };
  s.server.sendPacket(QVPacketType::COMMAND_CALLBACK, callbackPayload(7));
  s.client.readAndDispatch();
  // The action must go before the second packet, which shows that the connection still delivers.
  // "callback 7" is in the journal all the same, because write stores the event before it runs the
  // action.
  s.journal.during = nullptr;
  s.server.sendPacket(QVPacketType::COMMAND_CALLBACK, callbackPayload(8));
  s.client.readAndDispatch();
  EXPECT_TRUE(s.client.isOpen());
  EXPECT_EQ(s.journal.events, (Events{"callback 7", "callback 8"}));
  EXPECT_EQ(log.reports(),
            (Events{"ERROR |QVClientStream: listener of async packet 14 failed, unknown exception"}));
}

TEST(Unsolicited, RequestFromAListenerDuringAWaitFailsAtOnce) {
  MemoryLog log;
  ServerScript server;
  server.pushBeforeVersionReply(QVPacketType::SERVER_MESSAGE, textPayload("early"));
  MemoryClient client(server);
  Journal journal;
  RecordingMessage message(journal);
  client.addServerMessageListener(&message);
  std::string nested;
  // Runs inside connect, while it waits for the version reply. The inner failure is caught here,
  // so it does not count as a listener failure and the log stays empty.
  journal.during = [&] {
    nested = failureOf([&] {
      NBXBuffer reply;
      client.exchange(3, NBXBuffer(), 4, reply);
    });
    // A readable notification in the middle of the wait reads nothing.
    client.readAndDispatch();
  };
  client.connect();
  EXPECT_EQ(nested, "Communication error, Another request waits for its reply");
  EXPECT_EQ(client.getServerVersionBuild(), 2296);
  // There is no 3 in the list: the nested request was refused before anything was written, and
  // connect went on with its own 5 and 17.
  EXPECT_EQ(server.receivedTypes(), (Types{5, 17}));
  EXPECT_TRUE(log.reports().empty());
}

TEST(Unsolicited, MalformedPacketOnTheReadablePathClosesOnce) {
  MemoryLog log;
  Session s;
  // The same payload that a wait merely drops. Here no caller is waiting for a reply, and the
  // client closes the connection and tells the disconnect listeners.
  s.server.sendPacket(QVPacketType::SERVER_MESSAGE, overrunPayload());
  s.client.readAndDispatch();
  EXPECT_FALSE(s.client.isOpen());
  EXPECT_EQ(s.journal.events, (Events{"disconnect 0"}));
}

TEST(Unsolicited, ServerCloseDuringAReadTellsTheDisconnectOnce) {
  MemoryLog log;
  Session s;
  // Sent raw, because sendPacket would complete the frame. The header is three words, 12 bytes, so
  // the read gets 2 of them and then finds the queue empty. The hook runs and the read throws as
  // well, yet the listener must hear only one disconnect.
  s.server.send(Bytes{0x51, 0x56});  // half a header, then the close
  s.client.readAndDispatch();
  EXPECT_FALSE(s.client.isOpen());
  EXPECT_EQ(s.journal.events, (Events{"disconnect 0"}));
  EXPECT_EQ(log.reports(), (Events{"ERROR |QVClientStream: server read failed, Communication error, "
                                   "the server closed the connection"}));
}

TEST(Unsolicited, CloseByTheClientCallsNoDisconnectListener) {
  Session s;
  // Disconnect listeners hear of a connection lost from the server's side, not of the client's own
  // close.
  s.client.close();
  EXPECT_TRUE(s.journal.events.empty());
}

TEST(Unsolicited, DisconnectListenerFailureIsReportedAndTheOthersStillRun) {
  MemoryLog log;
  Session s;
  RecordingDisconnect second(s.journal);
  s.client.addDisconnectListener(&second);
  int calls = 0;
  // Throws for the first listener only. Both listeners write the same text, so two equal events
  // prove that the second one still ran.
  s.journal.during = [&] {
    if (++calls == 1) throw QVClientException("listener broke");
  };
  s.client.readAndDispatch();  // nothing queued: the server closed
  EXPECT_EQ(s.journal.events, (Events{"disconnect 0", "disconnect 0"}));
  // Only the first report is compared, since the failed read can add its own. A QVClientException
  // is reported with its message, unlike the foreign exceptions above.
  EXPECT_EQ(log.reports().front(),
            "ERROR |QVClientPacket: Server Disconnect Listener failed, listener broke");
}

}  // namespace
