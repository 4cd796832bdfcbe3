/*
 * Checks the login that connect performs after the version exchange: request 17, the server's
 * challenge, answer 19 and the server's result. The server's version decides whether the login
 * takes place, an empty challenge ends it early, and the first byte of the result accepts or
 * refuses. Connect listeners hear of a success; a failed login reaches the caller as an exception
 * and leaves the journal empty.
 */
#include "client/auth/auth_key.h"
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

namespace {

using Types = std::vector<uint32_t>;
using Events = std::vector<std::string>;

// Gives 0, 7, 14 and so on. Up to 37 bytes no value repeats, so a shifted or shortened challenge
// cannot pass for the right one.
Bytes countingBytes(int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  return bytes;
}

struct LoginServer {
  explicit LoginServer(Bytes challenge, Bytes result = {1}) {
    server.version = versionWords(2295, 107);  // code 2,295,007: the first that logs in
    server.challenge = std::move(challenge);
    server.result = std::move(result);
    client.setPassword("secret");
    listeners.registerWith(client);
  }
  ServerScript server;
  MemoryClient client{server};
  Journal journal;
  RecordingListeners listeners{journal};
};

TEST(Login, NotAskedBelowItsVersionCode) {
  ServerScript server;
  // One below the first sub number that logs in, so request 17 is not sent.
  server.version = versionWords(2295, 106);
  MemoryClient client(server);
  client.connect();
  EXPECT_EQ(server.receivedTypes(), (Types{5}));
}

TEST(Login, EmptyChallengeNeedsNoAnswer) {
  LoginServer login{Bytes()};
  login.client.connect();
  EXPECT_EQ(login.server.receivedTypes(), (Types{5, 17}));
  EXPECT_EQ(login.journal.events, (Events{"connect 0"}));
}

TEST(Login, AnswerOfEachChallengeLength) {
  for (int length : {1, 10, 15, 16, 32}) {
    LoginServer login{countingBytes(length)};
    login.client.connect();
    std::vector<Received> sent = login.server.received();
    ASSERT_EQ(login.server.receivedTypes(), (Types{5, 17, 19})) << length;
    // A challenge shorter than 16 bytes is sent back unchanged, without the password. From 16 on,
    // only the first 16 bytes enter the answer, so lengths 16 and 32 expect the same payload.
    Bytes expected = length < 16
                         ? countingBytes(length)
                         : bytesOf(QVAuthAnswer(bufferOf(countingBytes(16)), "secret"));
    EXPECT_EQ(sent[2].payload, expected) << length;
    EXPECT_TRUE(login.client.isOpen());
  }
}

TEST(Login, RefusalRaisesAfterTheWarningAndLeavesTheClientClosed) {
  // An empty result refuses just as a zero does, and in {0, 1} the second byte does not count.
  for (Bytes result : {Bytes{0}, Bytes{}, Bytes{0, 1}}) {
    MemoryLog log;
    LoginServer login{countingBytes(16), result};
    EXPECT_EQ(failureOf<QVClientException>([&] { login.client.connect(); }), "Incorrect password.");
    EXPECT_FALSE(login.client.isOpen());
    EXPECT_EQ(log.reports(), (Events{"WARNING |Can't authenticate, Incorrect password."}));
    EXPECT_TRUE(login.journal.events.empty());
  }
}

TEST(Login, AcceptedByAnyNonZeroFirstByte) {
  LoginServer login{countingBytes(16), Bytes{2, 0}};
  login.client.connect();
  EXPECT_TRUE(login.client.isOpen());
  EXPECT_EQ(login.journal.events, (Events{"connect 0"}));
}

TEST(Login, ServerClosingDuringTheLoginFailsTheConnect) {
  MemoryLog log;
  LoginServer login{countingBytes(16)};
  // Replaces the default result with a close, so the client is waiting for the result when the
  // connection ends.
  login.server.on(QVPacketType::AUTH_ANSWER, [](ServerScript& s, const Received&) { s.closeConnection(); });
  EXPECT_EQ(failureOf([&] { login.client.connect(); }),
            "Communication error, the server closed the connection");
  EXPECT_FALSE(login.client.isOpen());
  // The exception tells the failure: neither connect nor disconnect listeners.
  EXPECT_TRUE(login.journal.events.empty());
}

TEST(Login, FailedWriteInSilentModeIsNoEmptyChallenge) {
  // The write of the request fails and closes the connection: the login must
  // not read that as "no login needed".
  MemoryLog log;
  LoginServer login{countingBytes(16)};
  login.client.setSilentErrors(true);
  login.server.on(QVPacketType::VERSION_REQUEST, [&](ServerScript& s, const Received&) {
    s.sendPacket(QVPacketType::VERSION_REPLY, s.version);
    // Set once the version request has got through, so the next write, the login request, is the
    // one that fails. In silent mode that send only reports its error and returns; the wait for
    // the challenge then raises because the client is closed, and this is the failure connect
    // passes on.
    login.client.failWrites = true;
  });
  EXPECT_EQ(failureOf([&] { login.client.connect(); }),
            "Communication error, Client is not connected");
  EXPECT_FALSE(login.client.isOpen());
  EXPECT_TRUE(login.journal.events.empty());
  EXPECT_EQ(log.reports(), (Events{"ERROR |QV2Client: IO error, Communication error, write failed",
                                   "WARNING |Can't authenticate, Communication error, Client is not "
                                   "connected"}));
}

}  // namespace
