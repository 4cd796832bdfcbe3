// NBXFDHandlerEvent: an FD handler that learns readiness through one
// auto-reset Win32 event, signalled for all its sockets (WSAEventSelect), and
// through the waitable handles of its handle requests. Whoever waits on them
// dispatches: simpleMainLoop does both, or a caller waits on getEvent()
// itself and then calls dispatchHandle (the asynchronous processor).
//
//   NBXFDHandlerEvent handler;
//   handler.makeDefault();
//   handler.simpleMainLoop(-1);   // for ever; 0 one pass, -2 one dispatch, n ms
//
// A Win32 wait takes at most 64 handles: the event and the handle requests.
//
// Threads: one thread registers, waits and dispatches; notifications run on
// it. The event may be waited on from another thread only by whoever then
// hands the dispatch to the owning thread.
#ifndef SYSTEM_FD_FD_HANDLER_EVENT_H
#define SYSTEM_FD_FD_HANDLER_EVENT_H

#include "system/fd/fd_handler.h"

#include <windows.h>

#include <vector>

class NBXFDHandlerEvent : public NBXFDHandler {
public:
  // Raises NBXSelectFailedException when the system cannot make the event.
  NBXFDHandlerEvent();
  ~NBXFDHandlerEvent() override;

  void addRequest(NBXFDRequest* request) override;
  void removeRequest(NBXFDRequest* request) override;
  void changeRequest(NBXFDRequest* request) override;

  // milliseconds: 0 one pass without waiting; -2 until one dispatch; above
  // 0 until that time passed; other negative values for ever. Returns at
  // once when there is nothing to wait for and no time to wait.
  void simpleMainLoop(int32_t milliseconds) override;

  // The handles to wait on: the event (once, when there is a socket
  // request) and the handle of every handle request.
  void collectHandles(std::vector<HANDLE>& handles) const override;
  // Delivers what a signalled handle (of collectHandles) stands for.
  void dispatchHandle(HANDLE signalled) override;
  // The events WinSock recorded for a socket request and that concern it; 0
  // for a handle request, for none and for events it does not want
  // (reported).
  uint32_t processEvent(NBXFDRequest* request);

  HANDLE getEvent() const { return event_; }

private:
  void select(NBXFDRequest* request, uint32_t events, const char* operation);

  HANDLE event_;
};

#endif
