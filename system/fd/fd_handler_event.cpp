/*
 * Turns WinSock events and signalled handles into callNotify on the requests concerned. Adding or
 * changing a socket request ties its socket to the one shared event; collectHandles lists what to
 * wait on, and dispatchHandle maps the signalled handle back to requests. The event does not say
 * which socket raised it, so processEvent asks WinSock socket by socket. A notification can
 * destroy the handler, so the loops hold a guarded pointer and test it before going on.
 */
#include "system/fd/fd_handler_event.h"

#include "base/guarded_ptr.h"
#include "base/system_error.h"
#include "system/fd/fd_event.h"
#include "system/fd/fd_exception.h"
#include "system/fd/fd_request.h"
#include "system/log/report.h"
#include "system/sync/thread.h"
#include "system/time/tick_count.h"

#include <algorithm>
#include <ostream>

namespace {

int64_t nowMilliseconds() { return static_cast<int64_t>(NBXTickCount::get() / 1000); }

}  // namespace

// Auto-reset and unsignalled at first: a satisfied wait consumes the signal, so whoever waited has
// to look at every socket before waiting again.
NBXFDHandlerEvent::NBXFDHandlerEvent() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  if (!event_) throw NBXSelectFailedException("Cannot create socket async event");
}

NBXFDHandlerEvent::~NBXFDHandlerEvent() {
  // The requests are released before the event is closed, as their sockets are tied to it.
  releaseRequests();
  CloseHandle(event_);
}

void NBXFDHandlerEvent::addRequest(NBXFDRequest* request) {
  NBXFDHandler::addRequest(request);
  select(request, request->getEvents(), "addRequest");
}

void NBXFDHandlerEvent::changeRequest(NBXFDRequest* request) {
  select(request, request->getEvents(), "changeRequest");
}

void NBXFDHandlerEvent::removeRequest(NBXFDRequest* request) {
  NBXFDHandler::removeRequest(request);
  select(request, 0, "removeRequest");
}

// The texts name the other WinSock call; callers look for them as they are.
void NBXFDHandlerEvent::select(NBXFDRequest* request, uint32_t events, const char* operation) {
  if (request->getType() != NBXFDRequestType::SOCKET) return;
  if (WSAEventSelect(request->getSocket(), event_, nbxFDEventsToWinSock(events)) == 0) return;
  const NBXString error = NBXSystemError::getLastSocketErrorText();
  NBXReportError("libNBX") << "NBXFDHandlerEvent::" << operation << ": WSAAsyncSelect() failed, "
                           << error << std::endl;
}

void NBXFDHandlerEvent::collectHandles(std::vector<HANDLE>& handles) const {
  handles.clear();
  bool sockets = false;
  for (NBXFDRequest* request : requests_) {
    if (request->getType() == NBXFDRequestType::SOCKET) {
      // The event takes the place of the first socket request: socket A, handle H, socket B give
      // event, H. A wait reports the lowest signalled index, so this order is also the priority.
      if (!sockets) handles.push_back(event_);
      sockets = true;
    } else if (request->getHandle() != INVALID_HANDLE_VALUE) {
      handles.push_back(request->getHandle());
    }
  }
}

// After a delivery the walk starts again from the first request: the
// notification may have changed the list, or destroyed the handler.
void NBXFDHandlerEvent::dispatchHandle(HANDLE signalled) {
  NBXGuardedPtr<NBXFDHandlerEvent> alive(this);
  size_t next = 0;
  while (next < requests_.size()) {
    NBXFDRequest* request = requests_[next++];
    if (request->getType() == NBXFDRequestType::HANDLE) {
      if (request->getHandle() != signalled) continue;
      request->callNotify(NBXFDEvent::READ);
      return;
    }
    if (signalled != event_) continue;
    if (const uint32_t events = processEvent(request)) {
      request->callNotify(events);
      if (!alive) return;
      next = 0;
    }
  }
}

uint32_t NBXFDHandlerEvent::processEvent(NBXFDRequest* request) {
  if (request->getType() != NBXFDRequestType::SOCKET) return 0;
  const SOCKET socket = request->getSocket();
  WSANETWORKEVENTS recorded;
  // Reading clears the socket's record, so a restarted walk does not deliver it twice. The null
  // event argument leaves event_ alone: a signal raised during the walk stays for the next wait.
  if (WSAEnumNetworkEvents(socket, nullptr, &recorded) != 0) {
    const int code = WSAGetLastError();
    NBXReportError("libNBX") << "processEvent: WSAEnumNetworkEvents() failed, err=" << code << ":"
                             << NBXSystemError::getText(code) << std::endl;
    return 0;
  }
  if (!recorded.lNetworkEvents) return 0;
  uint32_t wanted = request->getEvents();
  const uint32_t events =
      applyCloseRule(socket, nbxFDEventsFromWinSock(recorded.lNetworkEvents), &wanted);
  // One wanted event is enough for the whole set to be returned: with READ and WRITE in events and
  // only READ wanted, both go to the request.
  if (events & wanted) return events;
  NBXReportWarning("libNBX") << "processEvent: Unhandled event " << events << std::endl;
  return 0;
}

void NBXFDHandlerEvent::simpleMainLoop(int32_t milliseconds) {
  const int64_t deadline = nowMilliseconds() + milliseconds;
  NBXGuardedPtr<NBXFDHandlerEvent> alive(this);
  std::vector<HANDLE> handles;
  for (;;) {
    // Worked out anew on each pass. With 500 ms begun at 1000 the deadline is 1500: at 1200 the
    // wait is 300, at 1600 max gives 0, where -100 cast to unsigned would wait for weeks.
    const uint32_t wait =
        milliseconds == 0  ? 0
        : milliseconds > 0 ? static_cast<uint32_t>(std::max<int64_t>(0, deadline - nowMilliseconds()))
                           : INFINITE;
    collectHandles(handles);
    if (handles.empty()) {
      // Nothing to wait for: the time still passes.
      if (milliseconds > 0) Sleep(wait);
      return;
    }
    const uint32_t result = NBXThread::waitForMultipleObjects(
        static_cast<uint32_t>(handles.size()), handles.data(), wait);
    if (result >= handles.size()) {
      if (result != WAIT_TIMEOUT) {
        const DWORD error = GetLastError();
        NBXReportError("libNBX") << "WaitForMultipleObjects, e=" << error << std::endl;
      }
      return;
    }
    dispatchHandle(handles[result]);
    if (!alive || milliseconds == 0 || milliseconds == -2) return;
    // Needed besides the shrinking wait: a handle that is signalled again and again satisfies even
    // a zero wait and would keep the loop going past its deadline.
    if (milliseconds > 0 && nowMilliseconds() >= deadline) return;
  }
}
