// NBXEvent: an auto-reset Win32 event that is also an FD request, so that a
// handler can deliver its signal like a socket's readiness, with a hook
// (onSignal) that may consume the signal.
//
//   class Wakeup : public NBXEvent {
//     void onSignal() override { ...; }  // keeps the signal from waiters
//   };
//   wakeup.setHandle(wakeup.getEvent());  // only when a handler should hear of it
//   other thread: wakeup.set();
//   wakeup.wait();                         // or poll()
//
// The base onSignal passes the signal on to the waiter: poll() and wait()
// see it. An override that does not call it consumes the signal. The event
// is not registered anywhere unless its owner registers it.
//
// Threads: set() from any thread; wait, poll and the notification on the
// owner's thread. Inside a running NBXThread, wait() ends when the thread is
// asked to stop.
#ifndef SYSTEM_FD_EVENT_H
#define SYSTEM_FD_EVENT_H

#include "system/fd/fd_request.h"

class NBXEvent : public NBXFDRequest {
public:
  // Raises NBXThreadException when the system cannot make the event.
  NBXEvent();
  ~NBXEvent() override;

  // The signal as a handler delivers it; exceptions of the hook are swallowed.
  void notify(SOCKET socket, uint32_t events) override;

  void set();
  // True when a signal was there (without waiting).
  bool poll();
  // Waits, without limit, until a signal that the hook did not consume.
  void wait();

  HANDLE getEvent() const { return event_; }

protected:
  virtual void onSignal();

private:
  bool testEvent();

  bool signalled_ = false;
  bool keep_ = false;
  HANDLE event_;
};

#endif
