/*
 * Receives WinSock notifications as window messages and passes them to the matching request.
 * createWindow makes the hidden window and enters the handler in the thread's slot, through which
 * WndProcStatic finds it again; add and change then ask WinSock to post to that window. Messages
 * reach processMessage from WndProcStatic or straight from simpleMainLoop, and isLetGo filters
 * them first. Removing a socket posts a marker behind its queued messages, and messages for that
 * socket value are dropped until the marker arrives.
 */
#include "system/fd/fd_handler_window.h"

#include "base/guarded_ptr.h"
#include "base/system_error.h"
#include "system/fd/fd_event.h"
#include "system/fd/fd_exception.h"
#include "system/fd/fd_request.h"
#include "system/log/report.h"
#include "system/sync/critical_section.h"
#include "system/sync/thread_data.h"

#include <ostream>

namespace {

constexpr UINT_PTR kTimerId = 1;

// Posted behind the last notification a socket that was let go may still
// have queued; WinSock never posts a notification without events.
constexpr LPARAM kLetGoMarker = 0;

// Each thread's handler whose window exists there. Made on first need and
// never destroyed.
NBXThreadData& windowSlot() {
  static NBXThreadData* slot = new NBXThreadData;
  return *slot;
}

// The window class is the process's, the windows the threads'. Registering
// and making a window, and destroying one and unregistering, are each one
// step under this lock: else one thread's last window going unregisters the
// class between another thread's registration and its window. Made on first
// need and never destroyed.
NBXCriticalSection& windowClassLock() {
  static NBXCriticalSection* const lock = new NBXCriticalSection();
  return *lock;
}

NBXFDHandlerWindow* currentHandler() {
  return static_cast<NBXFDHandlerWindow*>(windowSlot().get());
}

// A code address identifies the module, be it the program or a DLL. The reference count stays as
// it was, so the handle needs no release.
HINSTANCE moduleOfThisCode() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&NBXFDHandlerWindow::WndProcStatic), &module);
  return module;
}

}  // namespace

NBXFDHandlerWindow::NBXFDHandlerWindow() { windowSlot(); }

// The requests leave while the window still exists, so that WinSock stops
// posting to it.
NBXFDHandlerWindow::~NBXFDHandlerWindow() {
  releaseRequests();
  if (window_) {
    NBXCriticalSectionLock hold(&windowClassLock());
    DestroyWindow(window_);
    UnregisterClassA(kClassName, moduleOfThisCode());
  }
  // Cleared only when it is this handler's: another handler on the thread may have made its window
  // later and taken the slot.
  if (currentHandler() == this) windowSlot().set(nullptr);
}

void NBXFDHandlerWindow::createWindow() {
  if (window_) return;
  const HINSTANCE module = moduleOfThisCode();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &NBXFDHandlerWindow::WndProcStatic;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  NBXCriticalSectionLock hold(&windowClassLock());
  // The result is not tested: registration fails when the class exists already, and the window can
  // still be made. A real failure shows in CreateWindowExA.
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, kClassName, "NBX Socket Notification Sink", 0, 0, 0, 0, 0, nullptr,
                            nullptr, module, nullptr);
  if (!window_) {
    UnregisterClassA(kClassName, module);
    throw NBXSelectFailedException("Cannot create socket sink window");
  }
  windowSlot().set(this);
}

void NBXFDHandlerWindow::makeDefault() {
  // The window comes first, so that requests handed to the new default have somewhere to be
  // notified.
  createWindow();
  NBXFDHandler::makeDefault();
}

void NBXFDHandlerWindow::addRequest(NBXFDRequest* request) {
  // Raised before the base call, so a refused handle request never enters the list.
  if (request->getType() == NBXFDRequestType::HANDLE) throw NBXFDHandlerWindowHandleException();
  NBXFDHandler::addRequest(request);
  select(request, request->getEvents(), "addRequest");
}

void NBXFDHandlerWindow::changeRequest(NBXFDRequest* request) {
  if (request->getType() == NBXFDRequestType::HANDLE) throw NBXFDHandlerWindowHandleException();
  select(request, request->getEvents(), "changeRequest");
}

void NBXFDHandlerWindow::removeRequest(NBXFDRequest* request) {
  NBXFDHandler::removeRequest(request);
  if (request->getType() != NBXFDRequestType::SOCKET) return;
  // The order matters: cancelling first stops new posts, so the marker lands behind the last old
  // one.
  select(request, 0, "removeRequest");
  letGo(request->getSocket());
}

void NBXFDHandlerWindow::select(NBXFDRequest* request, uint32_t events, const char* operation) {
  if (WSAAsyncSelect(request->getSocket(), window_, kSocketMessage,
                     nbxFDEventsToWinSock(events)) == 0)
    return;
  const NBXString error = NBXSystemError::getLastSocketErrorText();
  NBXReportError("libNBX") << "NBXFDHandlerWindow::" << operation << ": WSAAsyncSelect() failed, "
                           << error << std::endl;
}

// Messages are handled in the order they were posted: those before the
// marker are the let-go socket's.
void NBXFDHandlerWindow::letGo(SOCKET socket) {
  // Counted only when the marker was really posted; an entry without one would never be erased and
  // would silence later sockets of that value.
  if (!window_ || !PostMessageA(window_, kSocketMessage, socket, kLetGoMarker)) return;
  ++letGo_[socket];
}

// Markers are counted because a value can be let go again before the first marker arrives. If
// socket 40 is let go twice, the count is 2; the first marker makes it 1 and messages for 40 are
// still dropped, the second erases the entry and later ones pass.
bool NBXFDHandlerWindow::isLetGo(SOCKET socket, LPARAM message) {
  const auto entry = letGo_.find(socket);
  if (message == kLetGoMarker) {
    if (entry != letGo_.end() && --entry->second == 0) letGo_.erase(entry);
    return true;
  }
  return entry != letGo_.end();
}

void NBXFDHandlerWindow::processMessage(SOCKET socket, LPARAM message) {
  if (isLetGo(socket, message)) return;
  const uint32_t events = nbxFDEventsFromWinSock(WSAGETSELECTEVENT(message));
  // An error is reported but does not end the delivery: a request that wants the events that came
  // with it still hears of them.
  if (const int error = WSAGETSELECTERROR(message)) {
    NBXReportError("libNBX") << "NBXFDHandlerWindow::processMessage: WSAAsyncSelect() failed, "
                             << NBXSystemError::getText(error) << std::endl;
  }
  for (NBXFDRequest* request : requests_) {
    if (request->getType() != NBXFDRequestType::SOCKET || request->getSocket() != socket) continue;
    uint32_t wanted = request->getEvents();
    const uint32_t delivered = applyCloseRule(socket, events, &wanted);
    if (delivered & wanted) {
      // Nothing of this object is touched after the callback, which may have changed requests_ or
      // destroyed the handler.
      request->callNotify(delivered);
      return;
    }
  }
}

LRESULT CALLBACK NBXFDHandlerWindow::WndProcStatic(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  if (message != kSocketMessage) return DefWindowProcA(window, message, wParam, lParam);
  if (NBXFDHandlerWindow* handler = currentHandler()) {
    handler->processMessage(wParam, lParam);
  } else {
    NBXReportError("libNBX")
        << "NBXFDHandlerWindow::WndProcStatic() failed, no handle attached to current thread ID "
        << GetCurrentThreadId() << std::endl;
  }
  return 0;
}

bool NBXFDHandlerWindow::handleSocketMessage(const MSG& message) {
  processMessage(message.wParam, message.lParam);
  // Read from the message, not from a member: processMessage may have destroyed the handler.
  return message.lParam != kLetGoMarker;
}

void NBXFDHandlerWindow::simpleMainLoop(int32_t milliseconds) {
  createWindow();
  if (milliseconds > 0) SetTimer(window_, kTimerId, milliseconds, nullptr);
  NBXGuardedPtr<NBXFDHandlerWindow> alive(this);
  for (;;) {
    bool socketMessage = false;
    bool timer = false;
    MSG message;
    while (PeekMessageA(&message, window_, kSocketMessage, kSocketMessage, PM_REMOVE)) {
      socketMessage |= handleSocketMessage(message);
      if (!alive) return;
    }
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.hwnd == window_ && message.message == WM_TIMER) {
        timer = true;
      } else if (message.hwnd == window_ && message.message == kSocketMessage) {
        socketMessage |= handleSocketMessage(message);
      } else {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      // Returning skips KillTimer too, since window_ is gone with the handler.
      if (!alive) return;
    }
    if (timer || (milliseconds == -2 && socketMessage)) break;
    WaitMessage();
  }
  KillTimer(window_, kTimerId);
}
