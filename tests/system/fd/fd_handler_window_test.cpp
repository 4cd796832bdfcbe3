/*
 * Drives the window-based handler with real loopback sockets and with messages made by hand. A
 * request names a socket and an event mask; readiness arrives as kSocketMessage on the handler's
 * window, and the request records what it is given in delivered. Tests attach requests in two
 * ways: makeDefault() takes over the thread's queued ones, while createWindow() goes with requests
 * built for that handler. Posted messages move only while the thread pumps them, through its own
 * loop or simpleMainLoop(); some tests call processMessage() or WndProcStatic() directly instead.
 */
#include "system/fd/fd_exception.h"
#include "system/fd/fd_handler_window.h"
#include "system/fd/fd_randevous.h"
#include "system/fd/fd_request_callback.h"

#include "tests/support/fd_test.h"
#include "tests/support/kept_after_delete.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/system/fd/recording_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t READ = NBXFDEvent::READ;
constexpr uint32_t CLOSE = NBXFDEvent::CLOSE;
constexpr UINT kSocketMessage = NBXFDHandlerWindow::kSocketMessage;

class FDHandlerWindowTest : public FDTest {};

using Events = std::vector<uint32_t>;
using Requests = std::vector<NBXFDRequest*>;
using Reports = std::vector<std::string>;

// Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 0x20,
// 32 ms.
DWORD elapsedMs(DWORD start) { return GetTickCount() - start; }

TEST_F(FDHandlerWindowTest, DeliversReadinessThroughTheHostsMessageLoop) {
  loopback::Pair pair;
  NBXFDHandlerWindow handler;
  handler.makeDefault();
  RecordingRequest request;
  request.setSocket(pair.client);
  request.addEvents(READ);
  pair.send(pair.server, "abc");
  const DWORD start = GetTickCount();
  while (request.delivered.empty() && elapsedMs(start) < 5000) {
    // The 50 ms limit brings the loop back to its 5000 ms deadline even when no message comes.
    // Each wake-up then empties the queue, because this wait does not return for messages that an
    // earlier peek has already seen and left.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  EXPECT_EQ(request.delivered, (Events{READ}));
}

TEST_F(FDHandlerWindowTest, LoopUntilOneSocketMessageEndsAfterIt) {
  loopback::Pair pair;
  NBXFDHandlerWindow handler;
  handler.makeDefault();
  RecordingRequest request;
  // Reading everything here lets the later close through: a close is held back while unread data
  // remain, and the second loop would then have no CLOSE to deliver.
  request.onNotify = [&](uint32_t) { drain(pair.client); };
  request.setSocket(pair.client);
  request.addEvents(READ | CLOSE);
  pair.send(pair.server, "abc");
  // -2 runs the loop until one socket message has been handled; a positive argument is a time in
  // milliseconds, and -1 runs until the handler is destroyed.
  handler.simpleMainLoop(-2);
  EXPECT_EQ(request.delivered, (Events{READ}));
  pair.closeServer();
  handler.simpleMainLoop(-2);
  EXPECT_EQ(request.delivered, (Events{READ, CLOSE}));
}

TEST_F(FDHandlerWindowTest, RefusesWaitableHandles) {
  NBXFDHandlerWindow handler;
  handler.makeDefault();
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  try {
    NBXFDRequestCallback request(event, nullptr, nullptr);
    ADD_FAILURE() << "a handle request was taken";
  } catch (const NBXFDHandlerWindowHandleException& e) {
    EXPECT_STREQ(e.what(), "Waiting for HANDLE is not supported in Window FD Handler");
  }
  EXPECT_TRUE(handler.getRequests().empty());
  CloseHandle(event);
}

class DoomedRequest : public RecordingRequest, public KeptAfterDelete {};

// The queue moves to the window handler made default although it refuses the
// handle request among it; the refusal reaches the caller once the queue is
// empty, and the refused request is registered nowhere.
TEST_F(FDHandlerWindowTest, RefusedQueuedHandleLeavesTheRestOfTheQueueMoving) {
  loopback::Pair firstPair;
  loopback::Pair secondPair;
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto* first = new DoomedRequest;
  first->setSocket(firstPair.client);
  first->addEvents(READ);
  // Created between the two socket requests, so that the refusal falls in the middle of the move
  // and a request on either side of it must still get through.
  NBXFDRequestCallback handle(event, nullptr, nullptr);
  RecordingRequest second;
  second.setSocket(secondPair.client);
  second.addEvents(READ);
  const NBXFDRandevous& registry = *NBXFDHandler::threadRegistry();
  ASSERT_EQ(registry.getQueue().size(), 3u);

  NBXFDHandlerWindow handler;
  EXPECT_THROW(handler.makeDefault(), NBXFDHandlerWindowHandleException);
  EXPECT_EQ(registry.getHandler(), &handler);
  EXPECT_TRUE(registry.getQueue().empty());
  EXPECT_EQ(handler.getRequests(), (Requests{&second, first}));
  EXPECT_FALSE(handle.isRegistered());
  firstPair.send(firstPair.server, "abc");
  const DWORD start = GetTickCount();
  while (first->delivered.empty() && elapsedMs(start) < 5000) handler.simpleMainLoop(20);
  EXPECT_EQ(first->delivered, (Events{READ}));

  // A request that is gone is handed to no later handler.
  delete first;
  NBXFDHandlerWindow next;
  next.makeDefault();
  EXPECT_EQ(next.getRequests(), (Requests{&second}));
  KeptAfterDelete::release();
  CloseHandle(event);
}

// Messages as WinSock posts them, handled one by one.
TEST_F(FDHandlerWindowTest, MessagesReachTheRequestsThatWantTheirEvents) {
  // events and error are the two halves of the message's lParam, low word and high word: FD_READ
  // (1) with WSAECONNRESET (10054, 0x2746) gives 0x27460001. mask is what the request asks for,
  // and unreadData decides whether three bytes wait in the socket when the message is handled.
  struct Case {
    const char* name;
    long events;
    int error;
    uint32_t mask;
    bool unreadData;
    Events delivered;
    Reports reports;
  };
  const Case cases[] = {
      {"a close waits while data remain", FD_CLOSE, 0, READ, true, {}, {}},
      {"a close counts as wanted once the data are read", FD_CLOSE, 0, READ, false, {CLOSE}, {}},
      {"an event the mask lacks is dropped silently", FD_WRITE, 0, READ, false, {}, {}},
      {"an error is reported and the events still delivered", FD_READ, WSAECONNRESET, READ, true,
       {READ},
       {"ERROR libNBX|NBXFDHandlerWindow::processMessage: WSAAsyncSelect() failed, Connection "
        "reset by peer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLog log;
    loopback::Pair pair;
    NBXFDHandlerWindow handler;
    handler.createWindow();
    RecordingRequest request(&handler);
    request.setSocket(pair.client);
    request.addEvents(c.mask);
    if (c.unreadData) {
      pair.send(pair.server, "abc");
      // The bytes must have arrived before the message is handled; otherwise the close in the
      // first case would find nothing to read and be delivered at once.
      loopback::waitReady(pair.client, false, 2000);
    }
    handler.processMessage(pair.client, WSAMAKESELECTREPLY(c.events, c.error));
    EXPECT_EQ(request.delivered, c.delivered);
    EXPECT_EQ(log.reports(), c.reports);
  }
}

// Counts WM_USER in the int its window's user data points to.
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is followed for WM_USER alone, since the messages sent during window creation come
  // before the user data are set.
  if (message == WM_USER) ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(FDHandlerWindowTest, TimedLoopDispatchesTheThreadsOtherMessages) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &countingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "FDHandlerWindowTestOther";
  RegisterClassA(&windowClass);
  HWND other = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
  int userMessages = 0;
  SetWindowLongPtrA(other, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&userMessages));
  PostMessageA(other, WM_USER, 0, 0);

  NBXFDHandlerWindow handler;
  const DWORD start = GetTickCount();
  handler.simpleMainLoop(500);
  // The lower bound is 50 ms short of the 500 asked for because GetTickCount() advances in coarse
  // steps, usually 10 to 16 ms; the upper one leaves room for a busy machine.
  EXPECT_GE(elapsedMs(start), 450u);
  EXPECT_LE(elapsedMs(start), 2000u);
  EXPECT_EQ(userMessages, 1);
  DestroyWindow(other);
  UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
}

LRESULT CALLBACK foreignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Another copy of the library registers the class for its own module.
TEST_F(FDHandlerWindowTest, WindowClassBelongsToTheModuleOfTheLibrary) {
  WNDCLASSA foreign = {};
  foreign.lpfnWndProc = &foreignProc;
  // A class is identified by name and module together, so the same name can be registered for
  // ws2_32.dll beside the library's own class, and a window made under the wrong module would get
  // foreignProc.
  foreign.hInstance = GetModuleHandleA("ws2_32.dll");
  foreign.lpszClassName = NBXFDHandlerWindow::kClassName;
  ASSERT_NE(RegisterClassA(&foreign), 0);

  NBXFDHandlerWindow handler;
  handler.createWindow();
  HMODULE library = nullptr;
  // Finds the module from the address of the library's own window procedure, so the check holds
  // whether the library is a DLL or linked into the test program.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&NBXFDHandlerWindow::WndProcStatic), &library);
  EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(handler.getWindow(), GCLP_HMODULE)), library);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handler.getWindow(), GWLP_WNDPROC)),
            &NBXFDHandlerWindow::WndProcStatic);
  char title[64] = {};
  GetWindowTextA(handler.getWindow(), title, sizeof title);
  EXPECT_STREQ(title, "NBX Socket Notification Sink");
  UnregisterClassA(foreign.lpszClassName, foreign.hInstance);
}

// The window class is the process's: one thread's last window going must
// not take the class away from another thread that is making its window.
// Two threads, so that the class is often left without any window.
TEST_F(FDHandlerWindowTest, ThreadsMakeAndDropTheirWindowsAtOnce) {
  constexpr int kThreads = 2;
  constexpr int kRounds = 300;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        try {
          // The handler lives for one round, so its window is made and destroyed on the same
          // thread, as DestroyWindow() demands; the two threads do this 600 times in all.
          NBXFDHandlerWindow handler;
          handler.createWindow();
        } catch (const NBXSelectFailedException&) {
          // Counted instead of let out, because an exception leaving a std::thread function
          // terminates the program.
          ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}

// Creating a window puts the handler in the thread's slot, in place of the one before. A handler
// that goes must clear the slot only if the slot still names it.
TEST_F(FDHandlerWindowTest, DestroyedHandlerLeavesTheThreadsSlot) {
  MemoryLog log;
  loopback::Pair pair;
  auto first = std::make_unique<NBXFDHandlerWindow>();
  first->createWindow();
  auto second = std::make_unique<NBXFDHandlerWindow>();
  second->createWindow();
  RecordingRequest request(second.get());
  request.setSocket(pair.client);
  request.addEvents(CLOSE);
  const LPARAM close = WSAMAKESELECTREPLY(FD_CLOSE, 0);

  first.reset();  // the slot names the second handler
  NBXFDHandlerWindow::WndProcStatic(nullptr, kSocketMessage, pair.client, close);
  EXPECT_EQ(request.delivered, (Events{CLOSE}));

  second.reset();
  NBXFDHandlerWindow::WndProcStatic(nullptr, kSocketMessage, pair.client, close);
  EXPECT_EQ(log.reports(), (Reports{"ERROR libNBX|NBXFDHandlerWindow::WndProcStatic() failed, no "
                                    "handle attached to current thread ID " +
                                    std::to_string(GetCurrentThreadId())}));
}

// Socket handle values are reused at once: what is still queued for a socket
// the handler let go must not reach the next socket with the same value.
TEST_F(FDHandlerWindowTest, MessagesQueuedForASocketLetGoAreDropped) {
  loopback::Pair pair;
  NBXFDHandlerWindow handler;
  handler.createWindow();
  RecordingRequest before(&handler), after(&handler);
  before.setSocket(pair.client);
  before.addEvents(READ | CLOSE);
  // Posted by hand, so that a close is sure to be queued when the socket is let go. The second
  // request asks for CLOSE too and has no unread data, so it would receive this message if it were
  // not dropped.
  PostMessageA(handler.getWindow(), kSocketMessage, pair.client, WSAMAKESELECTREPLY(FD_CLOSE, 0));
  before.setSocket(INVALID_SOCKET);
  after.setSocket(pair.client);
  after.addEvents(READ | CLOSE);
  handler.simpleMainLoop(200);
  EXPECT_TRUE(after.delivered.empty());
  pair.send(pair.server, "x");
  handler.simpleMainLoop(-2);
  EXPECT_TRUE(before.delivered.empty());
  EXPECT_EQ(after.delivered, (Events{READ}));
}

class DoomedHandler : public NBXFDHandlerWindow, public KeptAfterDelete {};

TEST_F(FDHandlerWindowTest, HandlerDestroyedInsideANotificationIsNotTouchedAgain) {
  loopback::Pair pair;
  auto* handler = new DoomedHandler;
  handler->createWindow();
  RecordingRequest request(handler);
  // Deletes the handler while its own simpleMainLoop() is still on the stack; after the loop
  // returns, the pointer dangles and the test looks only at the request and the deletion count.
  request.onNotify = [&](uint32_t) { delete handler; };
  request.setSocket(pair.client);
  request.addEvents(READ);
  pair.send(pair.server, "abc");
  handler->simpleMainLoop(-1);  // only the handler's end ends it
  EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
  KeptAfterDelete::release();
  EXPECT_EQ(request.delivered, (Events{READ}));
  EXPECT_FALSE(request.isRegistered());
}

}  // namespace
