// A caller that knows only names drives a real TCP client against a scripted
// loopback server: create, address, connect, a scene command, a remote get
// and close, every step a reflected call.
#include "client/roa/roa_message.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_window.h"
#include "tests/client/tcp/socket_server.h"
#include "tests/support/reflected_call.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ClientByNameOverTcp, ACommandAndARemoteGetReachTheServer) {
  Watchdog watchdog(20000);
  auto* handler = new NBXFDHandlerWindow;
  handler->makeDefault();
  ServerScript script;
  script.on(QVPacketType::ROA_REQUEST, [](ServerScript& s, const Received& packet) {
    const QVROARequest request = QVROARequest::read(bufferOf(packet.payload));
    QVROAReply reply(QVROAReplyKind::kValue);
    const int32_t value = request.getKind() == QVROAKind::kGetAttr ? 720 : 0;
    reply.addValue(NBXPtr<NBXObject>(new NBXAttributeInt32(value)));
    s.sendPacket(QVPacketType::ROA_REPLY, bytesOf(reply.write()));
  });
  SocketServer server(script);
  {
    std::unique_ptr<NBXObject> client(NBXClass::forName("QVClientTcp")->newInstance());
    ASSERT_NE(client, nullptr);
    NBXAttributeString address(server.address().c_str());
    callByName(*client, "setServerAddress", {&address});
    callByName(*client, "connect", {});
    auto open = ownedResult<NBXAttribute>(callByName(*client, "isOpen", {}));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->toString(), NBXString("True"));

    NBXAttributeString node("Root/T/old");
    callByName(*client, "deleteNode", {&node});
    NBXAttributeString object("::Preview");
    NBXAttributeString attribute("height");
    auto height = ownedResult<NBXAttributeInt32>(
        callByName(*client, "remoteGetAttr", {&object, &attribute}));
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->getValue(), 720);
    callByName(*client, "close", {});
  }
  const uint32_t action = QVPacketNumber(QVPacketType::ACTION);
  const uint32_t request = QVPacketNumber(QVPacketType::ROA_REQUEST);
  // The version exchange, then the command, then the remote request, in order.
  EXPECT_EQ(script.receivedTypes(), (std::vector<uint32_t>{5, 17, action, request}));
  delete handler;
  NBXFDHandler::releaseThreadRegistry();
}
