// The asynchronous processor: waiting for socket activity or a close,
// dispatching on the pumping thread, and a close from another apartment.
#include "com/framework/object.h"
#include "com/objects/async_processor.h"

#include "tests/com/com_test_support.h"
#include "tests/support/loopback.h"
#include "tests/support/watchdog.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the processor on the thread that made it, with a loopback socket pair as the source of
// activity. A test ties a request to the processor's handler, waits, and then calls process, which
// is what delivers the events to the request. The wait reports true for socket activity and false
// for a close. Sockets are registered per thread, so the registry is released after each test on
// the thread that used it.
class AsyncProcessorTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(ComObject<CAsyncProcessor>::create(processor), S_OK); }
  void TearDown() override { NBXFDHandler::releaseThreadRegistry(); }

  bool waitEvent() {
    // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a wait that leaves the result untouched
    // fails the check below.
    VARIANT_BOOL result = 7;
    EXPECT_EQ(processor->waitEvent(&result), S_OK);
    EXPECT_TRUE(result == VARIANT_TRUE || result == VARIANT_FALSE);
    return result == VARIANT_TRUE;
  }

  // Declared first and so destroyed last, after the processor has been released.
  Watchdog watchdog_;
  ComPtr<ComObject<CAsyncProcessor>> processor;
};

TEST_F(AsyncProcessorTest, ACloseIsRememberedAndWinsOverSocketActivity) {
  processor->close();
  EXPECT_FALSE(waitEvent());  // at once, without a socket

  loopback::Pair pair;
  // Declared after the socket pair, so it is destroyed before the sockets it watches.
  RecordingRequest request(&processor->handler());
  request.setSocket(pair.client);
  request.addEvents(NBXFDEvent::READ);
  pair.send(pair.server, "x");
  // Data and close are now both pending. The next wait reports the close and uses it up; the one
  // after it reports the data, which nobody has read.
  processor->close();
  EXPECT_FALSE(waitEvent());
  EXPECT_TRUE(waitEvent());  // the data are still there
}

TEST_F(AsyncProcessorTest, DataArrivedWhileNobodyWaitedAreDispatchedByProcess) {
  loopback::Pair pair;
  RecordingRequest request(&processor->handler());
  // Reading the socket empty inside the notification leaves no data behind that could be reported
  // again.
  request.onNotify = [&](uint32_t) { drain(pair.client); };
  request.setSocket(pair.client);
  request.addEvents(NBXFDEvent::READ);
  // Without activity process returns at once instead of waiting.
  EXPECT_EQ(processor->process(), S_OK);  // nothing pending yet
  EXPECT_TRUE(request.delivered.empty());

  pair.send(pair.server, "abc");
  ASSERT_TRUE(waitEvent());
  EXPECT_EQ(processor->process(), S_OK);
  EXPECT_EQ(request.delivered, (std::vector<uint32_t>{NBXFDEvent::READ}));
}

TEST_F(AsyncProcessorTest, APeerCloseWakesTheWait) {
  loopback::Pair pair;
  RecordingRequest request(&processor->handler());
  request.setSocket(pair.client);
  request.addEvents(NBXFDEvent::READ | NBXFDEvent::CLOSE);
  pair.closeServer();
  ASSERT_TRUE(waitEvent());
  processor->process();
  EXPECT_TRUE(request.sawEvent(NBXFDEvent::CLOSE));
}

// Another apartment gets the processor through marshaling, as a script
// thread would, and its close ends the wait that blocks this apartment.
TEST_F(AsyncProcessorTest, ACloseFromAnotherApartmentEndsABlockingWait) {
  IStream* stream = nullptr;
  // An interface pointer may not simply be handed to another apartment. The stream carries it
  // across, and the receiving call releases the stream, so this thread must not use it again.
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IQVAsyncProcessor,
                                                  processor.query<IQVAsyncProcessor>().get(), &stream),
            S_OK);
  std::thread closer([stream] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IQVAsyncProcessor* other = nullptr;
    if (SUCCEEDED(CoGetInterfaceAndReleaseStream(stream, IID_IQVAsyncProcessor,
                                                 reinterpret_cast<void**>(&other)))) {
      // Gives the test thread time to enter the wait. A close that came earlier would be
      // remembered and the result would be the same, only without a wait that really blocks.
      Sleep(100);
      other->close();
      // The proxy belongs to this thread's apartment and has to go before CoUninitialize.
      other->Release();
    }
    CoUninitialize();
  });
  EXPECT_FALSE(waitEvent());
  closer.join();
}

// The thread that made the processor pumps it: another thread's wait and
// dispatch are refused with a record and change nothing; its close counts.
TEST_F(AsyncProcessorTest, AnotherThreadMayCloseButNotPump) {
  loopback::Pair pair;
  RecordingRequest request(&processor->handler());
  request.onNotify = [&](uint32_t) { drain(pair.client); };
  request.setSocket(pair.client);
  request.addEvents(NBXFDEvent::READ);
  pair.send(pair.server, "abc");
  ASSERT_TRUE(loopback::waitReady(pair.client, false, 2000));
  HRESULT waited = S_OK, processed = S_OK, closed = E_FAIL;
  VARIANT_BOOL active = 7;
  std::wstring waitRecord, processRecord;
  HelperThread other([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    waited = processor->waitEvent(&active);
    waitRecord = takeErrorRecord(&IID_IQVAsyncProcessor);
    processed = processor->process();
    processRecord = takeErrorRecord(&IID_IQVAsyncProcessor);
    closed = processor->close();
    CoUninitialize();
  });
  other.join();
  const wchar_t kOtherThread[] = L"waitEvent and process belong to the thread that created the processor";
  EXPECT_EQ(waited, RPC_E_WRONG_THREAD);
  EXPECT_EQ(active, VARIANT_FALSE);
  EXPECT_EQ(waitRecord, kOtherThread);
  EXPECT_EQ(processed, RPC_E_WRONG_THREAD);
  EXPECT_EQ(processRecord, kOtherThread);
  EXPECT_EQ(closed, S_OK);
  EXPECT_TRUE(request.delivered.empty());

  EXPECT_FALSE(waitEvent());  // the other thread's close
  ASSERT_TRUE(waitEvent());   // the data, still signalled
  EXPECT_EQ(processor->process(), S_OK);
  EXPECT_EQ(request.delivered, (std::vector<uint32_t>{NBXFDEvent::READ}));
}

TEST_F(AsyncProcessorTest, ScriptsCallItThroughDispatch) {
  // Closing first lets the invoked wait return at once, with false as its result.
  processor->close();
  LPOLESTR name[] = {const_cast<LPOLESTR>(L"waitEvent")};
  DISPID id = 0;
  ASSERT_EQ(processor->GetIDsOfNames(IID_NULL, name, 1, 0x400, &id), S_OK);
  // The first automatic id, as the type library test expects for this interface. Scripts that bind
  // early depend on it.
  EXPECT_EQ(id, 0x60020000);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(processor->Invoke(id, IID_NULL, 0x400, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
  // The method's out parameter arrives as the call's return value, typed as a Boolean.
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);
}

}  // namespace
