// Events of the title manager and the client as a host with sinks sees them
// (scripts under Wine cannot advise sinks): handlers first or last as each
// event wants, dispatch ids, locales and argument types; handler lists and
// the object itself changed or dropped during a delivery; zone changes once
// per zone; the socket window per thread, and a client kept after its
// manager is gone.
#include "client/zones_state.h"
#include "com/framework/object.h"
#include "com/framework/variant.h"
#include "com/objects/client.h"
#include "com/objects/title_manager.h"
#include "com/objects/thread_socket_window.h"
#include "tests/client/simulator/simulator_process.h"
#include "tests/com/com_test_support.h"
#include "tests/com/titles/event_sink.h"
#include "tests/support/memory_log.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <deque>
#include <thread>

namespace {

// Connects sink to the event point of container. The tests here drop the cookie and never
// unadvise, so a sink stays connected until the object it listens to is gone.
DWORD advise(IConnectionPointContainer* container, IDispatch* sink) {
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(DIID_IQVCmdEvents, point.put()), S_OK);
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
  return cookie;
}

// Raises events by calling the objects directly, with no server. The order of the members matters:
// they are destroyed from the last to the first, so the manager goes while its sinks still exist,
// and the sinks go before the log they write to.
class EventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(ComObject<CTitleManager>::create(manager), S_OK);
    ComPtr<IQVClient> face;
    manager->getClient(face.put());
    ASSERT_TRUE(face);
    // The tests need the concrete class to raise its events. face gives up its reference when
    // SetUp ends, so this pointer is good only as long as the manager lives.
    client = static_cast<CClient*>(face.get());
  }

  // A handler or sink that outlives the objects that hold it.
  EventSink& newSink(const char* name) { return sinks_.emplace_back(name, log); }

  CallLog log;

private:
  // A deque, because emplace_back leaves the elements already there in place: the references
  // newSink gave out stay valid as more sinks are added.
  std::deque<EventSink> sinks_;

protected:
  ComPtr<ComObject<CTitleManager>> manager;
  CClient* client = nullptr;  // kept by the manager
};

// The two kinds of listener get different calls for one event: a handler gets dispatch id 0,
// locale 0x800 and a VT_INT, a sink gets id 1, locale 0x400 and a VT_I4.
TEST_F(EventsTest, CommandCallbackReachesHandlersThenSinks) {
  EventSink& first = newSink("handler1");
  EventSink& second = newSink("handler2");
  EventSink& sink = newSink("sink");
  manager->addCommandCallbackListener(&first);
  manager->addCommandCallbackListener(&second);
  // A null listener is accepted and adds nothing: the log below still has two handler calls.
  manager->addCommandCallbackListener(nullptr);
  advise(manager.get(), &sink);
  manager->onCommandCallback(7);
  EXPECT_EQ(log, (CallLog{"handler1 0 0x800 INT:7", "handler2 0 0x800 INT:7", "sink 1 0x400 I4:7"}));

  log.clear();
  // Setting the property replaces the whole list, the added handlers included; setting null
  // empties it. Sinks are not touched by either, so event 9 reaches the sink alone.
  manager->put_onCommandCallback(&second);
  manager->onCommandCallback(8);
  manager->put_onCommandCallback(nullptr);
  manager->onCommandCallback(9);
  EXPECT_EQ(log, (CallLog{"handler2 0 0x800 INT:8", "sink 1 0x400 I4:8", "sink 1 0x400 I4:9"}));
  // A sink starts with one reference, the test's own. Back at 1, every reference the manager took
  // has been given back, also for second, which was both added and set.
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(second.refs, 1u);
}

// A delivery works on the listeners as they were when it began: handler2 and the sink are still
// called after handler1 has cleared the list and dropped the manager.
TEST_F(EventsTest, AHandlerThatClearsTheHandlersAndDropsTheManagerEndsTheDeliverySafely) {
  EventSink& first = newSink("handler1");
  EventSink& second = newSink("handler2");
  EventSink& sink = newSink("sink");
  manager->addCommandCallbackListener(&first);
  manager->addCommandCallbackListener(&second);
  advise(manager.get(), &sink);
  // The hook empties manager, so the call goes through a plain pointer. It holds no reference,
  // which leaves it to the delivery to keep the object alive until its end.
  ComObject<CTitleManager>* raw = manager.get();
  const LONG locks = ComModule::instance().getLockCount();
  first.hook = [&] {
    raw->put_onCommandCallback(nullptr);
    manager = ComPtr<ComObject<CTitleManager>>();  // the script's last reference
  };
  raw->onCommandCallback(3);
  EXPECT_EQ(log, (CallLog{"handler1 0 0x800 INT:3", "handler2 0 0x800 INT:3", "sink 1 0x400 I4:3"}));
  EXPECT_LT(ComModule::instance().getLockCount(), locks);  // gone once the delivery ended
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(sink.refs, 1u);
}

// Here the sinks come before the handler, the other way round from the command callback. A sink
// that knows the name onMessage is called with the id it answers, 42; one that does not gets 5.
TEST_F(EventsTest, ServerMessageReachesSinksByNameThenTheHandler) {
  EventSink& named = newSink("named");
  EventSink& unnamed = newSink("unnamed");
  EventSink& handler = newSink("handler");
  named.messageId = 42;
  advise(client, &named);
  advise(client, &unnamed);
  client->put_onMessageListener(&handler);
  MemoryLog reports;
  client->onMessage(L"hello");
  EXPECT_EQ(log, (CallLog{"named 42 0x400 BSTR:hello", "unnamed 5 0x400 BSTR:hello", "handler 0 0x800 BSTR:hello"}));
  EXPECT_TRUE(reports.reports().empty());

  // A handler's failure ends in a warning and goes no further. The sinks had their call before it.
  handler.result = E_FAIL;
  client->onMessage(L"again");
  EXPECT_EQ(reports.reports(), (Lines{"WARNING |onMessageListener failed"}));
  log.clear();
  client->put_onMessageListener(nullptr);
  client->onMessage(L"sinks only");
  EXPECT_EQ(log, (CallLog{"named 42 0x400 BSTR:sinks only", "unnamed 5 0x400 BSTR:sinks only"}));
}

// Each event has a listener of its own: first loses the disconnect event to second but still gets
// the pick result. Handlers come before sinks, which see ids 2 and 3.
TEST_F(EventsTest, DisconnectAndPickResultReachHandlersThenSinks) {
  EventSink& first = newSink("first");
  EventSink& second = newSink("second");
  EventSink& sink = newSink("sink");
  advise(client, &sink);
  client->put_onDisconnectListener(&first);
  client->put_onDisconnectListener(&second);  // replaces
  client->put_onPickResultListener(&first);
  client->onServerDisconnect(0);
  client->onPickResult(L"<pick/>");
  EXPECT_EQ(log, (CallLog{"second 0 0x800", "sink 2 0x400", "first 0 0x800 BSTR:<pick/>", "sink 3 0x400 BSTR:<pick/>"}));
  log.clear();
  client->put_onDisconnectListener(nullptr);
  client->onServerDisconnect(0);
  EXPECT_EQ(log, (CallLog{"sink 2 0x400"}));
}

// Setting a listener releases the old one, and that release can set the same property again before
// the outer call returns. The inner setting has to win: the outer call must not put replacing back
// over last.
TEST_F(EventsTest, AHandlerSetWhileItsPredecessorIsReleasedIsTheOneLeft) {
  struct Case {
    const char* name;
    // A pointer to the interface's method, so that the same steps run for all three properties.
    HRESULT (STDMETHODCALLTYPE IQVClient::*put)(IDispatch*);
    std::function<void(CClient&)> fire;
  } cases[] = {
      {"disconnect", &IQVClient::put_onDisconnectListener, [](CClient& c) { c.onServerDisconnect(0); }},
      {"pick result", &IQVClient::put_onPickResultListener, [](CClient& c) { c.onPickResult(L"p"); }},
      {"message", &IQVClient::put_onMessageListener, [](CClient& c) { c.onMessage(L"m"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventSink& old = newSink("old");
    EventSink& replacing = newSink("replacing");
    EventSink& last = newSink("last");
    IQVClient* face = client;
    (face->*c.put)(&old);
    // onRelease runs at each Release of old, and the nested put may cause another; the flag lets
    // only the first one set the property.
    bool terminated = false;
    old.onRelease = [&] {
      if (terminated) return;
      terminated = true;
      (face->*c.put)(&last);  // a terminate handler that sets the property again
    };
    EXPECT_EQ((face->*c.put)(&replacing), S_OK);
    log.clear();
    c.fire(*client);
    EXPECT_EQ(log.size(), 1u);
    // Compares the name alone, as the rest of the line differs per event. The size check above
    // does not stop the test, hence the guard for an empty log.
    EXPECT_EQ(log.empty() ? "" : log[0].substr(0, 5), "last ");
    (face->*c.put)(nullptr);
  }
}

// Interest is counted per zone, but a change is told once: A, asked for twice, gives one event. C
// changes too and was never asked for, so it stays silent.
TEST_F(EventsTest, ZoneChangeFiresOncePerAskedZone) {
  EventSink& sink = newSink("sink");
  advise(client, &sink);
  client->enableZoneNotification("A", true);  // two titles of zone A
  client->enableZoneNotification("A", true);
  client->enableZoneNotification("B", true);
  QVZonesState states;
  states.set("A", true);
  states.set("B", false);
  states.set("C", true);
  client->connection().fireZoneNotify(states);
  EXPECT_EQ(log, (CallLog{"sink 4 0x400 BSTR:A BOOL:true", "sink 4 0x400 BSTR:B BOOL:false"}));

  // One title of A gone: A is still asked for; both gone: no longer.
  log.clear();
  // A's count goes from 2 to 1 here, so both zones still fire; the next off takes it to 0 and
  // leaves only B.
  client->enableZoneNotification("A", false);
  client->connection().fireZoneNotify(states);
  EXPECT_EQ(log.size(), 2u);
  log.clear();
  client->enableZoneNotification("A", false);
  client->enableZoneNotification("A", false);  // more offs than ons change nothing
  client->connection().fireZoneNotify(states);
  EXPECT_EQ(log, (CallLog{"sink 4 0x400 BSTR:B BOOL:false"}));
}

// The coclass name and the default event interface a host finds first.
std::string classInfoOf(IUnknown* object, GUID& events) {
  ComPtr<IProvideClassInfo2> info;
  object->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(info.put()));
  // Failures come back as marker texts, which then show up in the caller's comparison.
  if (!info) return "<none>";
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  ComPtr<ITypeInfo> type;
  if (FAILED(info->GetClassInfo(type.put()))) return "<no class info>";
  // MEMBERID_NIL asks for the name of the type itself. The string belongs to the caller and is
  // freed below; if the call fails it stays null and the result is empty.
  BSTR name = nullptr;
  type->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
  std::string text;
  for (const wchar_t* c = name; c && *c; ++c) text += static_cast<char>(*c);
  SysFreeString(name);
  return text;
}

TEST_F(EventsTest, ClassInformationNamesTheCoclassAndItsEvents) {
  GUID events = GUID_NULL;
  // The cast names the base to go through: the class has several COM interfaces, so a direct
  // conversion to IUnknown would be ambiguous.
  EXPECT_EQ(classInfoOf(static_cast<IQVTitleManager*>(manager.get()), events), "TitleManager");
  EXPECT_TRUE(events == DIID_IQVCmdEvents);
  // Cleared so that the second check cannot pass on the first object's answer.
  events = GUID_NULL;
  EXPECT_EQ(classInfoOf(static_cast<IQVClient*>(client), events), "client");
  EXPECT_TRUE(events == DIID_IQVCmdEvents);
}

// The use count belongs to the thread, and each manager adds two to it, so two managers on this
// thread make 4 while another thread's manager leaves the number here alone.
TEST(SocketWindowTest, EachThreadKeepsItsOwnWindowForItsManagers) {
  Watchdog watchdog;
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 0);
  ComPtr<ComObject<CTitleManager>> first, second;
  ASSERT_EQ(ComObject<CTitleManager>::create(first), S_OK);
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 2);  // the manager and its client
  // Starting values no count can have, so that a step the thread did not reach shows as a failure.
  int otherThreadUses = -1, otherThreadAfter = -1;
  HRESULT otherCreation = E_FAIL;
  std::thread other([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
      // In a block of its own, so that the manager is gone before the count is read again and
      // before COM is closed on this thread.
      ComPtr<ComObject<CTitleManager>> own;
      otherCreation = ComObject<CTitleManager>::create(own);
      otherThreadUses = CThreadSocketWindow::usesOnThisThread();
    }
    otherThreadAfter = CThreadSocketWindow::usesOnThisThread();
    CoUninitialize();
  });
  // The results are read only after the join, when the thread can no longer write them.
  other.join();
  EXPECT_EQ(otherCreation, S_OK);
  EXPECT_EQ(otherThreadUses, 2);
  EXPECT_EQ(otherThreadAfter, 0);
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 2);

  ASSERT_EQ(ComObject<CTitleManager>::create(second), S_OK);
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 4);
  first = ComPtr<ComObject<CTitleManager>>();
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 2);
  second = ComPtr<ComObject<CTitleManager>>();
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 0);
}

// The client holds its own use of the socket window, so the server's message still arrives through
// the thread's message loop with no manager left.
TEST(KeptClientTest, AClientKeptAfterItsManagerIsGoneIsStillServiced) {
  Watchdog watchdog(20000);
  SimulatorProcess simulator({"--push", R"({"when": "after:0", "packet": {"type": 16, "text": "still here"}})"});
  CallLog log;
  EventSink handler("handler", log);
  ComPtr<IQVClient> client;
  {
    ComPtr<ComObject<CTitleManager>> manager;
    ASSERT_EQ(ComObject<CTitleManager>::create(manager), S_OK);
    manager->getClient(client.put());
  }
  // The manager's use has gone and the client's is left: 2 becomes 1.
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 1);
  client->put_onMessageListener(&handler);
  ComBstr address(SysAllocString(std::wstring(simulator.address().begin(), simulator.address().end()).c_str()));
  client->setServerAddress(address.get());
  ASSERT_EQ(client->connect(), S_OK);
  // The address text merely serves as a zone name here.
  client->setZoneState(address.get(), 1);  // an action, after which the server speaks
  EXPECT_TRUE(pumpMessagesUntil([&] { return !log.empty(); }));
  EXPECT_EQ(log, (CallLog{"handler 0 0x800 BSTR:still here"}));
  client->disconnect();
  client = ComPtr<IQVClient>();
  EXPECT_EQ(CThreadSocketWindow::usesOnThisThread(), 0);
  simulator.awaitEnd();
  EXPECT_EQ(simulator.problems(), Lines{});
}

}  // namespace
