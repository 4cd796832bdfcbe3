/*
 * Checks that a caller holding only the thread's default handler can wait on it and dispatch
 * through the base class. The fixture sets up a request with readable data before the test makes
 * its handler; makeDefault() then hands it over, and each test calls collectHandles() and
 * dispatchHandle() on the default. The event handler yields its one event and delivers READ, while
 * the window handler yields nothing and delivers nothing.
 */
#include "system/fd/fd_handler_event.h"
#include "system/fd/fd_handler_window.h"
#include "system/fd/fd_randevous.h"

#include "tests/support/fd_test.h"
#include "tests/support/loopback.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t READ = NBXFDEvent::READ;

using Handles = std::vector<HANDLE>;
using Events = std::vector<uint32_t>;

// A caller that knows only the thread's default handler, and waits on it
// itself, as the asynchronous processor does.
class FDHandlerWaitTest : public FDTest {
protected:
  FDHandlerWaitTest() {
    request_.setSocket(pair_.client);
    request_.addEvents(READ);
    pair_.send(pair_.server, "abc");
    loopback::waitReady(pair_.client, false, 2000);
  }
  static NBXFDHandler& defaultHandler() { return *NBXFDHandler::threadRegistry()->getHandler(); }

  loopback::Pair pair_;
  RecordingRequest request_;
};

TEST_F(FDHandlerWaitTest, EventHandlerIsWaitedOnThroughTheBase) {
  NBXFDHandlerEvent handler;
  handler.makeDefault();
  Handles handles;
  defaultHandler().collectHandles(handles);
  ASSERT_EQ(handles, (Handles{handler.getEvent()}));
  ASSERT_EQ(WaitForMultipleObjects(1, handles.data(), FALSE, 5000), WAIT_OBJECT_0);
  defaultHandler().dispatchHandle(handles.front());
  EXPECT_EQ(request_.delivered, (Events{READ}));
}

// Its readiness comes as messages to its window.
TEST_F(FDHandlerWaitTest, WindowHandlerHasNoHandlesToWaitOn) {
  NBXFDHandlerWindow handler;
  handler.makeDefault();
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // Starts with one entry, so the empty result shows that collectHandles() clears the caller's
  // vector and does not merely add nothing.
  Handles handles{event};
  defaultHandler().collectHandles(handles);
  EXPECT_TRUE(handles.empty());
  defaultHandler().dispatchHandle(event);
  EXPECT_TRUE(request_.delivered.empty());
  CloseHandle(event);
}

}  // namespace
