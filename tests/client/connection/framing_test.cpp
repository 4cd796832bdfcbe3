/*
 * Checks how the client cuts its byte stream into packets and what happens when a packet is
 * malformed, too long or cannot be written. A packet the client sends runs the ServerScript's
 * handler inside the write itself, while bytes the script queues wait until the client reads.
 * Failures show in the exception text, the log reports and the journal of the disconnect listener.
 */
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

namespace {

using Types = std::vector<uint32_t>;
using Events = std::vector<std::string>;

// An open connection with its handshake already forgotten. The constructor body runs once all
// members exist, so the listener can be registered before connect; clearing afterwards keeps the
// handshake packets out of receivedTypes.
struct Session {
  Session() {
    client.addDisconnectListener(&disconnect);
    client.connect();
    server.clearReceived();
  }
  ServerScript server;
  MemoryClient client{server};
  Journal journal;
  RecordingDisconnect disconnect{journal};
};

// Takes the length as given, where frameOf derives it from the payload, so a header can declare
// bytes that never come.
Bytes headerOf(uint32_t magic, uint32_t type, uint32_t length) {
  Bytes header;
  appendWord(header, magic);
  appendWord(header, type);
  appendWord(header, length);
  return header;
}

// The counter goes up once per writeBytes call, so a header and payload written apart would add
// two. The expected bytes are three big-endian words (magic, type 16, length 3) and then the
// payload.
TEST(Framing, FrameIsHeaderAndPayloadInOneWrite) {
  Session s;
  int before = s.client.writes;
  s.client.sendPacket(11, bufferOf(Bytes{9, 8, 7}));
  EXPECT_EQ(s.client.writes, before + 1);
  EXPECT_EQ(bytesOf(QVPacketFrame(16, bufferOf(Bytes{9, 8, 7}))),
            (Bytes{0x51, 0x56, 0x50, 0x01, 0, 0, 0, 16, 0, 0, 0, 3, 9, 8, 7}));
}

TEST(Framing, BadMagicIsRefused) {
  MemoryLog log;
  Session s;
  s.server.send(headerOf(0x51565002, 16, 0));
  // No exception leaves readAndDispatch here: it reports the failure, closes the client and tells
  // the disconnect listener.
  s.client.readAndDispatch();
  EXPECT_FALSE(s.client.isOpen());
  EXPECT_EQ(s.journal.events, (Events{"disconnect 0"}));
  EXPECT_EQ(log.reports(), (Events{"ERROR |QVClientStream: server read failed, Communication "
                                   "error, Bad magic in packet header"}));
}

TEST(Framing, LengthOverTheLimitIsRefusedBeforeAnyPayloadByte) {
  MemoryLog log;
  Session s;
  // Nothing follows the header: reading a payload byte would see the close.
  s.server.send(headerOf(kQVPacketMagic, 16, 10000001));
  uint32_t type = 0;
  NBXBuffer payload;
  EXPECT_EQ(failureOf([&] { s.client.readPacket(type, payload); }),
            "Communication error, Wrong packet length");
  // The type is stored even though the call raises.
  EXPECT_EQ(type, 16u);
  EXPECT_EQ(log.reports(), (Events{"ERROR |Declared packet length10000001, PacketType=16"}));
  EXPECT_TRUE(s.journal.events.empty());
}

TEST(Framing, PayloadOfTheLimitAndOfNothingAreRead) {
  MemoryLog log;
  Session s;
  // The limit is inclusive. The second read reuses the payload buffer, which must shrink from
  // 10000000 bytes to none.
  s.server.send(frameOf(6, Bytes(kQVPacketMaxLength, 0)));
  s.server.send(frameOf(6, Bytes()));
  uint32_t type = 0;
  NBXBuffer payload;
  s.client.readPacket(type, payload);
  EXPECT_EQ(payload.getSize(), kQVPacketMaxLength);
  s.client.readPacket(type, payload);
  EXPECT_EQ(payload.getSize(), 0u);
  EXPECT_TRUE(log.reports().empty());
}

TEST(Framing, HeaderInPiecesIsOneFrame) {
  Session s;
  Journal journal;
  RecordingMessage message(journal);
  s.client.addServerMessageListener(&message);
  Bytes frame = frameOf(16, textPayload("split"));
  // Each byte is a chunk of its own, so the header alone is gathered from twelve chunks.
  for (uint8_t byte : frame) s.server.send(Bytes{byte});
  s.client.readAndDispatch();
  EXPECT_EQ(journal.events, (Events{"message split"}));
}

TEST(Framing, PacketOverTheLimitIsNeverSent) {
  Session s;
  NBXBuffer huge(static_cast<uint64_t>(kQVPacketMaxLength) + 1);
  EXPECT_EQ(failureOf([&] { s.client.sendPacket(0, huge); }),
            "Communication error, Packet too long to send, 10000001 bytes");
  // Created after the raising call, so it holds only the silent one's report. Nothing was written,
  // so the refusal leaves the connection open.
  MemoryLog log;
  s.client.setSilentErrors(true);
  s.client.sendPacket(0, huge);
  EXPECT_TRUE(s.client.isOpen());
  EXPECT_EQ(log.reports(),
            (Events{"ERROR |QV2Client: Communication error, Packet too long to send, 10000001 bytes"}));
  EXPECT_TRUE(s.server.received().empty());
  s.client.sendPacket(0, NBXBuffer(static_cast<uint64_t>(kQVPacketMaxLength)));
  EXPECT_EQ(s.server.receivedTypes(), (Types{0}));
}

TEST(Framing, ClosedClientDropsSendsAndRefusesExchanges) {
  ServerScript server;
  MemoryClient client(server);
  // On a closed client a send returns without a write or an exception, while calls that owe the
  // caller a reply raise.
  client.sendPacket(11, NBXBuffer());
  EXPECT_EQ(client.writes, 0);
  NBXBuffer reply;
  EXPECT_EQ(failureOf([&] { client.exchange(3, NBXBuffer(), 4, reply); }),
            "Communication error, Not connected");
  uint32_t type = 0;
  EXPECT_EQ(failureOf([&] { client.readPacket(type, reply); }),
            "Communication error, Client is not connected");
}

// A failed write leaves the transport's socket closed: the connection is
// lost and its listeners are told once, however the caller hears of it.
TEST(Framing, FailedWriteEndsTheConnectionAndRaisesOrWithSilentErrorsReports) {
  struct Case {
    bool silent;
    const char* failure;
    Events reports;
  } cases[] = {
      {false, "Communication error, write failed", {}},
      {true, "", {"ERROR |QV2Client: IO error, Communication error, write failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.silent ? "silent" : "raising");
    Session s;
    MemoryLog log;
    s.client.setSilentErrors(c.silent);
    // This failure closes the transport without running the disconnect hook, so the journal entry
    // has to come from the client's own handling of the failed write.
    s.client.failWrites = true;
    EXPECT_EQ(failureOf([&] { s.client.sendPacket(11, NBXBuffer()); }), c.failure);
    EXPECT_FALSE(s.client.isOpen());
    EXPECT_EQ(log.reports(), c.reports);
    EXPECT_EQ(s.journal.events, (Events{"disconnect 0"}));
    NBXBuffer reply;
    // An exchange raises in silent mode too, and this second failure must not tell the listener
    // again.
    EXPECT_EQ(failureOf([&] { s.client.exchange(3, NBXBuffer(), 4, reply); }),
              "Communication error, Not connected");
    EXPECT_EQ(s.journal.events, (Events{"disconnect 0"}));
  }
}

TEST(Framing, ReplyIsTheFirstPacketOfItsType) {
  Session s;
  s.server.on(QVPacketType::ZONE_STATE_GET, [](ServerScript& server, const Received&) {
    // Both packets are queued before the client waits for its reply; it takes the first and
    // ignores the second.
    server.sendPacket(QVPacketType::ZONE_STATE, zonesPayload({{"first", true}}));
    server.sendPacket(QVPacketType::ZONE_STATE, zonesPayload({{"second", true}}));
  });
  QVZonesState states;
  s.client.getZoneState(states);
  EXPECT_TRUE(states.has("first"));
  EXPECT_FALSE(states.has("second"));
}

}  // namespace
