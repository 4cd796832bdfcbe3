// Out of memory in the methods of the title manager and the client: each
// allocation of a call fails in turn, and the call answers E_OUTOFMEMORY
// with its error record, never an exception, keeping no reference it took
// and changing nothing.
#include "com/framework/module.h"
#include "com/framework/object.h"
#include "com/framework/variant.h"
#include "com/objects/title_manager.h"
#include "tests/client/simulator/simulator_process.h"
#include "tests/com/com_test_support.h"
#include "tests/com/titles/event_sink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/allocation_probe.h"

namespace {

ULONG references(IUnknown* of) {
  of->AddRef();
  return of->Release();
}

struct Call {
  const char* name;
  const GUID* source;  // of the error record
  std::function<HRESULT()> run;
};

// Fails the call's first allocation, then its second, and so on until it
// succeeds; after each failure, unchanged() checks what must hold.
void failEachAllocation(const Call& call, const std::function<void()>& unchanged) {
  for (long long failing = 1;; ++failing) {
    SCOPED_TRACE(std::string(call.name) + ", allocation " + std::to_string(failing));
    AllocationProbe::failAt = AllocationProbe::count + failing;
    HRESULT result = call.run();
    AllocationProbe::failAt = -1;
    if (result == S_OK) return;
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(takeErrorRecord(call.source), L"Out of memory");
    unchanged();
    ASSERT_LT(failing, 200);
  }
}

class OutOfMemoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(ComObject<CTitleManager>::create(manager), S_OK);
    manager->getClient(client.put());
  }

  CallLog log;
  EventSink installed{"installed", log};
  EventSink handler{"handler", log};
  ComPtr<ComObject<CTitleManager>> manager;
  ComPtr<IQVClient> client;
};

// A failed put keeps the handlers it was to replace.
TEST_F(OutOfMemoryTest, HandlerListsTakeNoReferenceTheyCannotKeep) {
  const Call calls[] = {
      {"addCommandCallbackListener", &CLSID_TitleManager,
       [&] { return manager->addCommandCallbackListener(&handler); }},
      {"put_onCommandCallback", &CLSID_TitleManager, [&] { return manager->put_onCommandCallback(&handler); }},
      {"put_onDisconnectListener", &CLSID_client, [&] { return client->put_onDisconnectListener(&handler); }},
      {"put_onMessageListener", &CLSID_client, [&] { return client->put_onMessageListener(&handler); }},
  };
  for (const Call& call : calls) {
    manager->put_onCommandCallback(&installed);
    client->put_onDisconnectListener(&installed);
    client->put_onMessageListener(&installed);
    const ULONG installedBefore = installed.refs;
    failEachAllocation(call, [&] {
      EXPECT_EQ(handler.refs, 1u);
      EXPECT_EQ(installed.refs, installedBefore);
    });
    EXPECT_EQ(handler.refs, 2u) << call.name;
    manager->put_onCommandCallback(nullptr);
    client->put_onDisconnectListener(nullptr);
    client->put_onMessageListener(nullptr);
    EXPECT_EQ(handler.refs, 1u) << call.name;
  }
  EXPECT_EQ(installed.refs, 1u);
}

TEST_F(OutOfMemoryTest, AProcessorThatCannotBeMadeIsAnswered) {
  ComPtr<IQVAsyncProcessor> processor;
  const LONG objects = ComModule::instance().getLockCount();
  failEachAllocation({"createAsyncProcessor", &CLSID_client,
                      [&] { return client->createAsyncProcessor(processor.put()); }},
                     [&] {
                       EXPECT_FALSE(processor);
                       EXPECT_EQ(ComModule::instance().getLockCount(), objects);
                     });
  ASSERT_TRUE(processor);
  ComPtr<IQVAsyncProcessor> again;
  ASSERT_EQ(client->createAsyncProcessor(again.put()), S_OK);
  EXPECT_EQ(again.get(), processor.get());
}

// A title that cannot be listed is not handed out: it would pin its manager.
TEST_F(OutOfMemoryTest, ATitleIsHandedOutOnlyWhenListed) {
  SimulatorProcess simulator({});
  ComBstr address(SysAllocString(std::wstring(simulator.address().begin(), simulator.address().end()).c_str()));
  client->setServerAddress(address.get());
  ASSERT_EQ(client->connect(), S_OK);  // the title's failures are not the connect's
  ComBstr zone(SysAllocString(L"Z"));
  ComPtr<IQVTitle> title;
  const LONG objects = ComModule::instance().getLockCount();
  const ULONG managerReferences = references(static_cast<IQVTitleManager*>(manager.get()));
  failEachAllocation({"createTitle", &CLSID_TitleManager,
                      [&] { return manager->createTitle(textValue(zone.get()), title.put()); }},
                     [&] {
                       EXPECT_FALSE(title);
                       EXPECT_EQ(ComModule::instance().getLockCount(), objects);
                       EXPECT_EQ(references(static_cast<IQVTitleManager*>(manager.get())), managerReferences);
                       ComPtr<IQVTitle> listed;
                       manager->findTitleByZone(zone.get(), listed.put());
                       EXPECT_FALSE(listed);
                     });
  ASSERT_TRUE(title);
  ComPtr<IQVTitle> listed;
  manager->findTitleByZone(zone.get(), listed.put());
  EXPECT_EQ(listed.get(), title.get());
  listed = title = ComPtr<IQVTitle>();
  EXPECT_EQ(ComModule::instance().getLockCount(), objects);
  client->disconnect();
  simulator.awaitEnd();
}

}  // namespace
