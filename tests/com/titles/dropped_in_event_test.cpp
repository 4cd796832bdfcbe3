// A script that drops every object inside one of their events, as
// "Set tm = Nothing : Set c = Nothing" in a handler does: the events come
// from the simulator through the real socket dispatch, pumped with the
// asynchronous processor, or during a method that waits for its reply. The
// memory of the manager and the client is kept inaccessible after their
// delete, so anything that touched them afterwards would end the program.
#include "com/framework/module.h"
#include "com/framework/object.h"
#include "com/framework/variant.h"
#include "com/objects/client.h"
#include "com/objects/title.h"
#include "com/objects/title_manager.h"
#include "tests/client/simulator/simulator_process.h"
#include "tests/com/com_test_support.h"
#include "tests/com/titles/event_sink.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <functional>
#include <string>

#include "tests/support/allocation_probe.h"

namespace {

ComBstr wideText(const std::string& text) {
  return ComBstr(SysAllocString(std::wstring(text.begin(), text.end()).c_str()));
}

// A manager and its client on the simulator; the test's references are the
// script's, and the handler's hook drops them.
class DroppedInEventTest : public ::testing::Test {
protected:
  void SetUp() override {
    AllocationProbe::guardedSizes[0] = sizeof(ComObject<CClient>);
    AllocationProbe::guardedSizes[1] = sizeof(ComObject<CTitleManager>);
    baseLocks_ = ComModule::instance().getLockCount();
  }
  void TearDown() override { AllocationProbe::guardedSizes[0] = AllocationProbe::guardedSizes[1] = 0; }

  // A new manager and client on the simulator, which the handler drops.
  void makeObjects(const SimulatorProcess& simulator) {
    log.clear();
    ASSERT_EQ(ComObject<CTitleManager>::create(manager), S_OK);
    manager->getClient(client.put());
    ComBstr address = wideText(simulator.address());
    ASSERT_EQ(client->setServerAddress(address.get()), S_OK);
    handler.hook = [this] {
      manager = ComPtr<ComObject<CTitleManager>>();
      client = ComPtr<IQVClient>();
    };
  }

  // The concrete client, valid while the test holds it.
  CClient& concreteClient() { return *static_cast<CClient*>(client.get()); }
  // The module's objects still alive, besides those of other tests.
  LONG objectsAlive() const { return ComModule::instance().getLockCount() - baseLocks_; }
  // The handler saw its one call, every object went, and the server saw nothing amiss.
  void expectAllGone(const char* handlerCall, SimulatorProcess& simulator) {
    EXPECT_EQ(log, CallLog{handlerCall});
    EXPECT_EQ(objectsAlive(), 0);
    simulator.awaitEnd();
    EXPECT_EQ(simulator.problems(), Lines{});
  }

  Watchdog watchdog_{30000};
  CallLog log;
  EventSink handler{"handler", log};
  ComPtr<ComObject<CTitleManager>> manager;
  ComPtr<IQVClient> client;

private:
  LONG baseLocks_ = 0;
};

// A push of the simulator: packet, sent when the trigger comes.
std::string push(const std::string& when, const std::string& packet) {
  return R"({"when": ")" + when + R"(", "packet": )" + packet + "}";
}

struct PumpedEvent {
  const char* name;
  Lines simulator;
  const char* expected;  // the handler's one call
  // Sets the handler where the event goes and makes the server speak.
  std::function<void(CTitleManager&, CClient&, EventSink&)> listenAndTrigger;
};

void afterAnAction(CClient& client) {
  ComBstr zone = wideText("Z");
  client.setZoneState(zone.get(), 1);
}

const PumpedEvent kPumpedEvents[] = {
    {"server message", {"--push", push("after:0", R"({"type": 16, "text": "bye"})")}, "handler 0 0x800 BSTR:bye",
     [](CTitleManager&, CClient& client, EventSink& handler) {
       client.put_onMessageListener(&handler);
       afterAnAction(client);
     }},
    {"disconnect",
     {"--push", push("after:0", R"({"type": 16, "text": "bye"})"), "--fault", "close-instead:16"},
     "handler 0 0x800",
     [](CTitleManager&, CClient& client, EventSink& handler) {
       client.put_onDisconnectListener(&handler);
       afterAnAction(client);
     }},
    {"pick result", {"--push", push("after:0", R"({"type": 15, "text": "<pick/>"})")}, "handler 0 0x800 BSTR:<pick/>",
     [](CTitleManager&, CClient& client, EventSink& handler) {
       client.put_onPickResultListener(&handler);
       afterAnAction(client);
     }},
    {"command callback", {"--push", push("after:0", R"({"type": 14, "id": 3})")}, "handler 0 0x800 INT:3",
     [](CTitleManager& manager, CClient& client, EventSink& handler) {
       manager.put_onCommandCallback(&handler);
       afterAnAction(client);
     }},
    {"zone change (a sink)", {"--push", push("after:7", R"({"type": 4, "zones": {"Z": true}})")},
     "handler 4 0x400 BSTR:Z BOOL:true",
     [](CTitleManager&, CClient& client, EventSink& handler) {
       ComPtr<IConnectionPoint> point;
       client.FindConnectionPoint(DIID_IQVCmdEvents, point.put());
       DWORD cookie = 0;
       point->Advise(&handler, &cookie);
       client.enableZoneNotification("Z", true);  // a title's, sending the zone's interest
     }},
};

TEST_F(DroppedInEventTest, EveryEventPumpedByTheProcessorOutlivesTheScriptsLastReferences) {
  for (const PumpedEvent& event : kPumpedEvents) {
    SCOPED_TRACE(event.name);
    SimulatorProcess simulator(event.simulator);
    makeObjects(simulator);
    ComPtr<IQVAsyncProcessor> processor;
    ASSERT_EQ(client->createAsyncProcessor(processor.put()), S_OK);
    ASSERT_EQ(client->connect(), S_OK);
    event.listenAndTrigger(*manager.get(), concreteClient(), handler);
    VARIANT_BOOL active = VARIANT_FALSE;
    while (log.empty() && processor->waitEvent(&active) == S_OK && active) processor->process();
    EXPECT_EQ(log, CallLog{event.expected});
    EXPECT_FALSE(manager || client);
    EXPECT_EQ(objectsAlive(), 1);  // the processor, which the script still holds
    processor = ComPtr<IQVAsyncProcessor>();
    EXPECT_EQ(objectsAlive(), 0);
    simulator.awaitEnd();
    EXPECT_EQ(simulator.problems(), Lines{});
  }
}

// Pumped by the thread's messages instead: the last object going takes the
// thread's socket window with it, from inside that window's message.
TEST_F(DroppedInEventTest, AMessageDeliveredByTheSocketWindowOutlivesTheScriptsLastReferences) {
  SimulatorProcess simulator({"--push", push("after:0", R"({"type": 16, "text": "bye"})")});
  makeObjects(simulator);
  ASSERT_EQ(client->connect(), S_OK);
  client->put_onMessageListener(&handler);
  afterAnAction(concreteClient());
  pumpMessagesUntil([&] { return !log.empty(); });
  expectAllGone("handler 0 0x800 BSTR:bye", simulator);
}

// A method that waits for its reply dispatches what comes first; it goes on
// with its object when the wait is over.
TEST_F(DroppedInEventTest, AMethodWaitingForItsReplyOutlivesTheScriptsLastReferences) {
  SimulatorProcess simulator({"--push", push("before-reply:3", R"({"type": 16, "text": "meanwhile"})")});
  makeObjects(simulator);
  ASSERT_EQ(client->connect(), S_OK);
  client->put_onMessageListener(&handler);
  IQVClient* caller = client.get();  // a caller that holds no reference of its own
  ComBstr zone = wideText("Z");
  long state = -1;
  EXPECT_EQ(caller->getZoneState(zone.get(), &state), S_OK);
  EXPECT_EQ(state, 0);
  expectAllGone("handler 0 0x800 BSTR:meanwhile", simulator);
}

// A command whose send meets the server's close tells the disconnect
// handler from inside the title's method, which goes on with its objects.
TEST_F(DroppedInEventTest, ACommandThatMeetsTheServersCloseOutlivesTheScriptsLastReferences) {
  AllocationProbe::guardedSizes[1] = sizeof(ComObject<CTitle>);  // and the client's
  // After the zone's interest the server closes instead of sending its message.
  SimulatorProcess simulator({"--push", push("after:7", R"({"type": 16, "text": "bye"})"), "--fault",
                              "close-instead:16"});
  makeObjects(simulator);
  ComPtr<IQVTitle> title;
  const std::function<void()> dropManagerAndClient = handler.hook;
  handler.hook = [&] {
    title = ComPtr<IQVTitle>();
    dropManagerAndClient();
  };
  client->put_onDisconnectListener(&handler);
  ComBstr zone = wideText("Z"), address = wideText("text"), name = wideText("String");
  ASSERT_EQ(manager->createTitle(textValue(zone.get()), title.put()), S_OK);
  ComBstr before = wideText("before"), after = wideText("after");
  ASSERT_EQ(title->set(address.get(), name.get(), textValue(before.get())), S_OK);  // the node, then the set
  ASSERT_EQ(title->enableZoneNotification(), S_OK);
  Sleep(500);  // the close arrives; nothing pumps
  IQVTitle* caller = title.get();  // a caller that holds no reference of its own
  EXPECT_EQ(caller->set(address.get(), name.get(), textValue(after.get())), S_OK);
  EXPECT_FALSE(title || manager || client);
  expectAllGone("handler 0 0x800", simulator);
}

TEST_F(DroppedInEventTest, ATitleMadeWhileTheConnectDispatchedStillHoldsItsManager) {
  // Before the version reply of the connect that the first title makes.
  SimulatorProcess simulator({"--push", push("before-reply:5", R"({"type": 16, "text": "early"})")});
  makeObjects(simulator);
  client->put_onMessageListener(&handler);
  CTitleManager* caller = manager.get();
  ComPtr<IQVTitle> title;
  ComBstr zone = wideText("Z");
  EXPECT_EQ(caller->createTitle(textValue(zone.get()), title.put()), S_OK);
  ASSERT_TRUE(title);
  EXPECT_EQ(objectsAlive(), 3);  // the title, its manager and the client
  title = ComPtr<IQVTitle>();
  expectAllGone("handler 0 0x800 BSTR:early", simulator);
}

}  // namespace
