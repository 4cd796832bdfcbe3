// NBXFDHandlerEventThread: an event handler with a dispatch thread of its
// own, "FD-EventThread", that waits on the handler's event and notifies the
// socket requests there. The system itself makes none; it is for library
// users whose threads cannot pump.
//
//   NBXFDHandlerEventThread handler;
//   handler.makeDefault();   // starts the thread; this thread's sockets use it
//
// Its faults become exceptions (the structured-exception translator); a
// notification's failure is reported and the thread goes on. The handler
// stops and joins its thread when it is destroyed. Handle requests are not
// waited on.
//
// Threads: requests are added, changed and removed from any thread, under
// the handler's lock; notifications run on the dispatch thread, with the
// lock released, so a request must not be destroyed on another thread while
// it may be notified. Only the dispatch thread waits on the handler's event
// (auto-reset: another waiter would take its wake-ups) and dispatches:
// through the handler base, collectHandles, dispatchHandle and
// simpleMainLoop raise NBXFDHandlerEventThreadWaitException on any thread.
// Other threads may make it their default, also at once. A thread that
// gives it up (another default, or the handler's end while it is its
// default) takes back only its own requests; those of the other threads
// stay with the handler. Such a thread may end at any time, also while the
// handler is destroyed; once it no longer registers through it, the handler
// may be destroyed while it lives: its registry then names no handler, and
// the requests that came through it count as unregistered (their next
// change registers them anew).
#ifndef SYSTEM_FD_FD_HANDLER_EVENT_THREAD_H
#define SYSTEM_FD_FD_HANDLER_EVENT_THREAD_H

#include "system/fd/fd_handler_event.h"
#include "system/sync/critical_section.h"
#include "system/sync/thread.h"

class NBXFDHandlerEventThread : public NBXFDHandlerEvent {
public:
  NBXFDHandlerEventThread();
  ~NBXFDHandlerEventThread() override;

  void addRequest(NBXFDRequest* request) override;
  void removeRequest(NBXFDRequest* request) override;
  void changeRequest(NBXFDRequest* request) override;

  // Starts the dispatch thread unless it runs (once, also when several
  // threads call it at once), then makes the handler the calling thread's
  // default.
  void makeDefault() override;

  // Refused: the dispatch thread waits and dispatches.
  void simpleMainLoop(int32_t milliseconds) override;
  void collectHandles(std::vector<HANDLE>& handles) const override;
  void dispatchHandle(HANDLE signalled) override;

  void handOverRequests(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to) override;
  std::vector<NBXFDRequest*> takeRequestsOf(NBXFDAsyncRegistry* registry) override;

  uint32_t getThreadId() const { return thread_.getThreadId(); }

private:
  class DispatchThread : public NBXThread {
  public:
    explicit DispatchThread(NBXFDHandlerEventThread* handler) : handler_(handler) {}

  protected:
    void run() override;

  private:
    NBXFDHandlerEventThread* handler_;
  };

  void startThread();
  void dispatchSockets();

  NBXCriticalSection lock_;
  DispatchThread thread_{this};
};

#endif
