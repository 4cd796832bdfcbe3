// Remote object access through the client: packets 9 and 10, the trace,
// features per connection, and failures during negotiation: a broken
// stream, a refused request, a reply that does not decode.
#include "client/roa/roa_message.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/cerr_capture.h"
#include "tests/support/failure_text.h"
#include "tests/support/item_hex.h"
#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Types = std::vector<uint32_t>;
const uint32_t kRequest = QVPacketNumber(QVPacketType::ROA_REQUEST);

// The reply to a synchronous request: FEATURES gets VALUE with the mask,
// every other kind VALUE 42.
Bytes roaReply(const QVROARequest& request, int32_t mask) {
  QVROAReply reply(QVROAReplyKind::kValue);
  reply.addValue(NBXPtr<NBXObject>(
      new NBXAttributeInt32(request.getKind() == QVROAKind::kFeatures ? mask : 42)));
  return bytesOf(reply.write());
}

// Answers packet 9 with packet 10 (roaReply); asynchronous kinds get
// nothing. With a message, each GET_ATTR reply comes after that server
// message, whose listeners run while the get waits.
void serveRoa(ServerScript& server, int32_t mask, const char* messageBeforeGet = nullptr) {
  server.on(QVPacketType::ROA_REQUEST, [=](ServerScript& s, const Received& packet) {
    const QVROARequest request = QVROARequest::read(bufferOf(packet.payload));
    if (!QVROAKind::isSynchronous(request.getKind())) return;
    if (messageBeforeGet && request.getKind() == QVROAKind::kGetAttr)
      s.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload(messageBeforeGet));
    s.sendPacket(QVPacketType::ROA_REPLY, roaReply(request, mask));
  });
}

// Skips every other packet type, so the packets of a connect do not disturb the order of the
// kinds.
std::vector<int32_t> roaKinds(const ServerScript& server) {
  std::vector<int32_t> kinds;
  for (const Received& packet : server.received()) {
    if (packet.type == kRequest)
      kinds.push_back(QVROARequest::read(bufferOf(packet.payload)).getKind());
  }
  return kinds;
}

NBXPtr<NBXAttribute> text(const char* value) {
  return NBXPtr<NBXAttribute>(new NBXAttributeString(value));
}

}  // namespace

TEST(ClientRoa, RequestsTravelAsPacketNineAndWaitForTen) {
  ServerScript server;
  serveRoa(server, 1);
  MemoryClient client(server);
  client.connect();
  // From here on the list holds only remote object requests.
  server.clearReceived();

  NBXPtr<NBXAttribute> value = client.remoteGetAttr("::Preview", "width");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->getInt(), 42);
  // The first asynchronous set makes the client ask for the features. With mask 1 the set then
  // goes out as asynchronous, which gives three packets for two calls. The get before it needed no
  // features.
  client.remoteSetAttrAsync("::CameraManager", "camera", text("A"));
  EXPECT_EQ(server.receivedTypes(), (Types{kRequest, kRequest, kRequest}));
  EXPECT_EQ(roaKinds(server), (std::vector<int32_t>{QVROAKind::kGetAttr, QVROAKind::kFeatures,
                                                    QVROAKind::kSetAttrAsync}));
  EXPECT_TRUE(client.isOpen());
}

TEST(ClientRoa, TheTraceShowsRequestsAndReplies) {
  // Set before the client exists and for this test only.
  ScopedEnvironment debug("QV2DEBUG", "1");
  CerrCapture err;
  ServerScript server;
  serveRoa(server, 1);
  MemoryClient client(server);
  client.connect();
  client.remoteSetAttrAsync("::Preview", "width", NBXPtr<NBXAttribute>(new NBXAttributeInt32(640)));
  const std::string trace = err.text();
  // The searches begin at the closing bracket, so whatever stands before it on the line is left
  // open.
  EXPECT_NE(trace.find(") ROA-REQ[FEATURES,,3]\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(") ROA-REPLY[VALUE,1]\n"), std::string::npos) << trace;
  // The asynchronous request is marked at the end of its line, as no reply line will follow it.
  EXPECT_NE(trace.find(") ROA-REQ[SET_ATTR_ASYNC,::Preview,width,640] ASYNC\n"),
            std::string::npos)
      << trace;
}

TEST(ClientRoa, EachConnectionAsksItsServerAgain) {
  ServerScript server;
  serveRoa(server, 3);
  MemoryClient client(server);
  client.connect();
  client.fetchGet("::a", "x");
  client.close();

  serveRoa(server, 0);  // the next server offers nothing
  client.connect();
  // Drops the requests of the first connection, so a FEATURES seen below can only come from the
  // second.
  server.clearReceived();
  client.remoteGetAttr("::a", "x");
  client.remoteSetAttrAsync("::a", "x", text("B"));
  // FEATURES is asked again, so the mask 3 of the first connection is not reused. With mask 0 the
  // asynchronous set falls back to SET_ATTR, which waits for its reply.
  EXPECT_EQ(roaKinds(server), (std::vector<int32_t>{QVROAKind::kGetAttr, QVROAKind::kFeatures,
                                                    QVROAKind::kSetAttr}));
}

TEST(ClientRoa, ABrokenStreamDuringNegotiationClosesTheConnection) {
  ServerScript server;
  server.on(QVPacketType::ROA_REQUEST, [](ServerScript& s, const Received&) {
    // With a wrong magic the reply cannot be taken as a packet at all, unlike a bad payload inside
    // a good frame.
    s.send(frameOf(QVPacketNumber(QVPacketType::ROA_REPLY), {}, 0x51565002));  // bad magic
  });
  MemoryClient client(server);
  Journal journal;
  RecordingDisconnect disconnect(journal);
  client.addDisconnectListener(&disconnect);
  client.connect();

  // This question sends the FEATURES request. The broken reply comes out as "no feature", not as
  // an exception, and the connection is closed on the way.
  EXPECT_FALSE(client.hasFeature(1));
  EXPECT_FALSE(client.isOpen());
  // The connect had already succeeded, so the loss is told to the listeners, which a failure
  // during the login is not.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"disconnect 0"}));
  // The set that needed the feature fails instead of being lost.
  EXPECT_NE(failureOf([&] { client.remoteSetAttrAsync("::a", "x", text("C")); }), "");
}

// A listener that needs the features while another request waits for its
// reply: the client refuses the question itself, which says nothing about
// the stream. The connection stays, the waiting get gets its value, the
// listener's set fails with the refusal (sent as a waiting set, which is
// refused in turn), and the features are asked at the next test.
TEST(ClientRoa, ANegotiationRefusedDuringAWaitLeavesTheConnection) {
  const struct {
    const char* what;
    std::function<void(QVClient&)> call;
    std::string failure;
  } cases[] = {
      {"asynchronous set", [](QVClient& c) { c.remoteSetAttrAsync("::a", "x", text("D")); },
       "Communication error, Another request waits for its reply"},
      {"prefetch", [](QVClient& c) { c.fetchGet("::a", "x"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServerScript server;
    serveRoa(server, 1, "hi");
    MemoryClient client(server);
    Journal journal;
    RecordingListeners listeners(journal);
    listeners.registerWith(client);
    client.connect();
    server.clearReceived();
    journal.events.clear();
    std::vector<std::string> failures;
    journal.during = [&] { failures.push_back(failureOf([&] { c.call(client); })); };

    NBXPtr<NBXAttribute> value;
    EXPECT_EQ(failureOf([&] { value = client.remoteGetAttr("::a", "y"); }), "");
    journal.during = nullptr;
    EXPECT_EQ(value ? value->getInt() : -1, 42);
    EXPECT_EQ(failures, (std::vector<std::string>{c.failure}));
    EXPECT_TRUE(client.isOpen());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"message hi"}));
    EXPECT_EQ(roaKinds(server), (std::vector<int32_t>{QVROAKind::kGetAttr}));

    EXPECT_TRUE(client.hasFeature(1));
    EXPECT_EQ(roaKinds(server),
              (std::vector<int32_t>{QVROAKind::kGetAttr, QVROAKind::kFeatures}));
  }
}

// A features reply whose frame is whole but whose payload does not decode
// leaves the stream in step: the connection stays, the set goes on as a
// waiting one, and the next test asks again.
TEST(ClientRoa, AFeaturesReplyThatDoesNotDecodeKeepsTheConnection) {
  ServerScript server;
  int featureQuestions = 0;
  server.on(QVPacketType::ROA_REQUEST, [&](ServerScript& s, const Received& packet) {
    const QVROARequest request = QVROARequest::read(bufferOf(packet.payload));
    if (!QVROAKind::isSynchronous(request.getKind())) return;
    const bool garbled = request.getKind() == QVROAKind::kFeatures && featureQuestions++ == 0;
    s.sendPacket(QVPacketType::ROA_REPLY,
                 garbled ? bytesOfHex(items({int32Item(2), uint32Item(1)})) : roaReply(request, 1));
  });
  MemoryClient client(server);
  Journal journal;
  RecordingDisconnect disconnect(journal);
  client.addDisconnectListener(&disconnect);
  client.connect();
  server.clearReceived();

  EXPECT_EQ(failureOf([&] { client.remoteSetAttrAsync("::a", "x", text("E")); }), "");
  EXPECT_TRUE(client.isOpen());
  EXPECT_EQ(failureOf([&] { client.remoteSetAttrAsync("::a", "x", text("F")); }), "");
  EXPECT_EQ(roaKinds(server), (std::vector<int32_t>{QVROAKind::kFeatures, QVROAKind::kSetAttr,
                                                    QVROAKind::kFeatures,
                                                    QVROAKind::kSetAttrAsync}));
  EXPECT_TRUE(journal.events.empty());
}

// A server that sends the client a request gets nothing served: the
// client's receive path knows no request handler.
TEST(ClientRoa, RequestsFromTheServerAreNotServed) {
  ServerScript server;
  MemoryClient client(server);
  client.connect();
  QVROARequest request("", QVROAKind::kInvoke);
  // A request whose effect would show: if it were run, the client would no longer be open.
  request.addText("close");
  server.sendPacket(QVPacketType::ROA_REQUEST, bytesOf(request.write()));
  // sendPacket has only queued the request. Clearing now removes the packets of the connect, so an
  // empty list after the read means that the client wrote no answer.
  server.clearReceived();
  client.readAndDispatch();
  EXPECT_TRUE(client.isOpen());
  EXPECT_TRUE(server.received().empty());
}
