// The levels of a client whose write fails with silent errors on: the
// failed write closes the connection, and the close discards every open
// level, the one being sent included, before the send returns.
#include "client/action/immediate_action.h"
#include "client/command/effect_commands.h"
#include "tests/client/connection/memory_client.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const uint32_t kAction = QVPacketNumber(QVPacketType::ACTION);

struct SilentClient {
  SilentClient() {
    client.setSilentErrors(true);
    client.connect();
    server.clearReceived();
  }
  ServerScript server;
  MemoryClient client{server};
};

TEST(BuilderSilentErrors, ASendThatClosesTheConnectionLeavesNoLevelBehind) {
  const struct {
    const char* what;
    std::function<void(QVClient&)> send;
  } cases[] = {
      {"end",
       [](QVClient& c) {
         c.beginImmediate(true);
         c.deleteEffect("a");
         c.end();
       }},
      {"end of the upper of two top-level levels",
       [](QVClient& c) {
         c.beginImmediate(false);
         c.deleteEffect("a");
         c.beginImmediate(false);
         c.deleteEffect("b");
         c.end();
       }},
      {"flush",
       [](QVClient& c) {
         c.beginImmediate(true);
         c.deleteEffect("a");
         c.beginImmediate(true);
         c.deleteEffect("b");
         EXPECT_EQ(c.flush(0), 0);
       }},
      {"replay",
       [](QVClient& c) {
         QVImmediateAction action;
         action.addCommand(new QVDeleteEffectCommand("a"));
         c.replayAction(action);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryLog log;
    SilentClient s;
    s.client.failWrites = true;
    EXPECT_EQ(failureOf([&] { c.send(s.client); }), "");
    EXPECT_EQ(s.client.getDepth(), 0);
    EXPECT_FALSE(s.client.isOpen());
    EXPECT_EQ(log.reports(), (std::vector<std::string>{
                                 "ERROR |QV2Client: IO error, Communication error, write failed"}));

    // Nothing of the dropped levels is left to end or to send later.
    s.client.end();
    s.client.failWrites = false;
    s.client.connect();
    s.server.clearReceived();
    s.client.beginImmediate(true);
    s.client.deleteEffect("next");
    s.client.end();
    EXPECT_EQ(s.server.receivedTypes(), (std::vector<uint32_t>{kAction}));
    EXPECT_EQ(s.client.getDepth(), 0);
  }
}

}  // namespace
