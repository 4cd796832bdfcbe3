// NBXFDHandler: a registry that learns the readiness of its requests from the
// system and calls them back (NBXFDRequest::callNotify) on the thread that
// runs it. The window handler (NBXFDHandlerWindow, a hidden window's
// messages) and the event handler (NBXFDHandlerEvent, one waitable event)
// derive from it; the base keeps the requests in the order of adding and can
// dispatch them by select (dispatchBySelect, in fd_handler_select.cpp).
//
// Each thread has a registry of its own, an NBXFDRandevous (threadRegistry),
// with which requests register by default. It passes them on to the
// thread's default handler, or queues them until a handler is made default:
//
//   NBXFDHandlerWindow* handler = new NBXFDHandlerWindow;
//   handler->makeDefault();            // the queued requests move to it
//   handler->simpleMainLoop(500);      // or the host's own message loop
//   NBXFDHandler::deleteThreadDefault();
//
// A handler destroyed while it is its thread's default gives that thread's
// requests back to the thread's registry (as NBXFDRandevous::detachHandler);
// it lets go of any other requests, which count as unregistered once it is
// gone. No registry of any thread names a destroyed handler.
//
// Threads: a handler and a thread's registry belong to one thread; requests
// are registered, changed and notified there, without locks. Only the
// threaded handler (NBXFDHandlerEventThread) is used from other threads: it
// locks its list, and another thread's registry may name it; that thread
// may end at any time, also while the handler is destroyed. Making the
// first handler starts WinSock for the process.
#ifndef SYSTEM_FD_FD_HANDLER_H
#define SYSTEM_FD_FD_HANDLER_H

#include "system/fd/fd_async_registry.h"

#include <winsock2.h>

#include <cstdint>
#include <vector>

class NBXFDRandevous;

class NBXFDHandler : public NBXFDAsyncRegistry {
public:
  NBXFDHandler();
  ~NBXFDHandler() override;

  // Appends.
  void addRequest(NBXFDRequest* request) override;
  // Unlinks every entry of the request.
  void removeRequest(NBXFDRequest* request) override;
  void changeRequest(NBXFDRequest*) override {}

  // Makes this handler the calling thread's default.
  virtual void makeDefault();
  // Dispatches readiness for a while (the concrete handlers say how); the
  // base handler only reports that it cannot.
  virtual void simpleMainLoop(int32_t milliseconds);

  // The two halves of a wait on the handler, for a caller that waits itself:
  // the handles to wait on, and the delivery of what a signalled one stands
  // for. A handler that learns readiness otherwise (the window handler, from
  // its messages) has no handles and delivers nothing.
  virtual void collectHandles(std::vector<HANDLE>& handles) const { handles.clear(); }
  virtual void dispatchHandle(HANDLE) {}

  // One pass of the select-based dispatch: waits (negative: no limit) until
  // a socket of the requests (at most 64 per kind of readiness) is ready, and
  // gives each ready request one event, by priority ACCEPT, CONNECT, CLOSE,
  // READ, WRITE, OOB. Returns the number of events delivered; a failed select
  // raises NBXSelectFailedException.
  int dispatchBySelect(int32_t milliseconds);

  const std::vector<NBXFDRequest*>& getRequests() const { return requests_; }
  // For the thread registries: the requests of the list that are registered
  // with from now count as registered with to (none: unregistered).
  virtual void handOverRequests(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to);
  // For a thread's registry that gives the handler up, on its thread: the
  // requests that belong to it (NBXFDRequest::belongsTo) leave the list and
  // count as registered with it; returned the last one first.
  virtual std::vector<NBXFDRequest*> takeRequestsOf(NBXFDAsyncRegistry* registry);

  // The calling thread's registry, made on first use.
  static NBXFDRandevous* threadRegistry();
  // Deletes the calling thread's registry and its default handler; the
  // requests the handler held are let go.
  static void deleteThreadDefault();
  // Deletes the calling thread's registry (at the end of a thread); a default
  // handler that lives on keeps the requests it has.
  static void releaseThreadRegistry();
  // Makes the process-wide slot of the threads' registries, if not yet made.
  static void ensureRegistrySlot();

protected:
  // For destructors, while the handler's own removeRequest still works.
  void releaseRequests();

  // The close rule of the handlers: a close is held back (dropped from the
  // events) while unread data remain, and counts as wanted once they are read.
  // Returns the events left; adds CLOSE to wanted when it counts as wanted.
  static uint32_t applyCloseRule(SOCKET socket, uint32_t events, uint32_t* wanted);

  std::vector<NBXFDRequest*> requests_;  // not owned
};

#endif
