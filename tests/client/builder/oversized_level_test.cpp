// The levels of a client whose end meets an action too long for any
// packet: that level goes, unsent, with its commands, and the channel's
// next commands leave again. A send that fails otherwise, the connection
// staying (it might work when tried again), leaves the level open.
#include "client/action/immediate_action.h"
#include "client/command/effect_commands.h"
#include "client/command/set_attribute_command.h"
#include "object/attribute/attribute_string.h"
#include "tests/client/connection/memory_client.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Types = std::vector<uint32_t>;

const uint32_t kAction = QVPacketNumber(QVPacketType::ACTION);

struct Session {
  Session() {
    client.connect();
    server.clearReceived();
  }
  ServerScript server;
  MemoryClient client{server};
};

// A command whose action is over the packet limit.
QVCommand* oversizedSet() {
  const std::string text(kQVPacketMaxLength, 'x');
  return new QVSetAttributeCommand("a", "Text", new NBXAttributeString(NBXString(text.c_str())));
}

bool isTooLong(const std::string& failure) {
  const std::string start = "Communication error, Packet too long to send, ";
  return failure.rfind(start, 0) == 0 && failure.size() > start.size() + 6 &&
         failure.compare(failure.size() - 6, 6, " bytes") == 0;
}

TEST(BuilderOversizedLevel, TheLevelIsDroppedAndTheChannelCarriesOn) {
  const struct {
    const char* what;
    std::function<void(QVClient&)> send;
    int depthAfter;  // the levels below the dropped one stay
  } cases[] = {
      {"end",
       [](QVClient& c) {
         c.beginImmediate(true);
         c.deleteEffect("a");
         c.addCommand(oversizedSet());
         c.end();
       },
       0},
      {"end of the upper of two top-level levels",
       [](QVClient& c) {
         c.beginImmediate(false);
         c.deleteEffect("outer");
         c.beginImmediate(false);
         c.addCommand(oversizedSet());
         c.end();
       },
       1},
      {"flush",
       [](QVClient& c) {
         c.beginImmediate(true);
         c.deleteEffect("a");
         c.beginImmediate(true);
         c.addCommand(oversizedSet());
         c.flush(0);
       },
       0},
      {"replay",
       [](QVClient& c) {
         QVImmediateAction action;
         action.addCommand(new QVDeleteEffectCommand("a"));
         action.addCommand(oversizedSet());
         c.replayAction(action);
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const std::string failure = failureOf<QVCommunicationErrorException>([&] { c.send(s.client); });
    EXPECT_TRUE(isTooLong(failure)) << failure;
    EXPECT_EQ(s.client.getDepth(), c.depthAfter);
    EXPECT_TRUE(s.client.isOpen());
    EXPECT_TRUE(s.server.received().empty());

    s.client.flush(0);
    EXPECT_EQ(s.server.receivedTypes().size(), static_cast<size_t>(c.depthAfter));
    s.server.clearReceived();
    s.client.deleteEffect("next");
    s.client.beginImmediate(true);
    s.client.deleteEffect("level");
    s.client.end();
    EXPECT_EQ(s.server.receivedTypes(), (Types{kAction, kAction}));
    EXPECT_EQ(s.client.getDepth(), 0);
  }
}

// A client whose next send fails with the plain communication error, the
// connection staying: a send that another try may get through.
class FailingSendClient : public MemoryClient {
public:
  using MemoryClient::MemoryClient;
  void sendAction(QVAction& action) override {
    if (failNextSend) {
      failNextSend = false;
      throw QVCommunicationErrorException("busy");
    }
    MemoryClient::sendAction(action);
  }
  bool failNextSend = false;
};

TEST(BuilderOversizedLevel, AnotherFailedSendLeavesTheLevelOpen) {
  ServerScript server;
  FailingSendClient client(server);
  client.connect();
  server.clearReceived();
  client.beginImmediate(true);
  client.deleteEffect("a");
  client.failNextSend = true;
  EXPECT_EQ(failureOf([&] { client.end(); }), "Communication error, busy");
  EXPECT_EQ(client.getDepth(), 1);
  client.end();
  EXPECT_EQ(server.receivedTypes(), (Types{kAction}));
  EXPECT_EQ(client.getDepth(), 0);
}

}  // namespace
