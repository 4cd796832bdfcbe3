// WaitableFDHandler: the FD handler of a script that pumps its connection
// itself. Socket readiness sets the handler's event; waitEvent blocks until
// that event or the close event is set, and process dispatches what is
// pending on the calling thread:
//
//   while (handler.waitEvent()) handler.process();   // ends after close()
//
// A close made while nobody waits is remembered for the next waitEvent; a
// pending close wins over pending socket readiness.
//
// Threads: waitEvent and process on the pumping thread; close from any thread.
#ifndef COM_OBJECTS_WAITABLE_FD_HANDLER_H
#define COM_OBJECTS_WAITABLE_FD_HANDLER_H

#include "system/fd/fd_handler_event.h"
#include "system/sync/win_event.h"

class WaitableFDHandler : public NBXFDHandlerEvent {
public:
  WaitableFDHandler() : closeEvent_(false) {}

  // True for socket activity, false for a close or a failed wait (reported).
  bool waitEvent();
  void process() { dispatchHandle(getEvent()); }
  void close() { closeEvent_.set(); }

private:
  NBXWinEvent closeEvent_;
};

#endif
