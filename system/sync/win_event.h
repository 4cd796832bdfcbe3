// NBXWinEvent: a plain, unnamed Win32 event (the asynchronous processor's
// close event).
//
// Its waits are the stop-aware waits of NBXThread: inside a running
// NBXThread a stop request ends the waiting thread, elsewhere they are plain
// Win32 waits. Setting and waiting may happen on different threads.
#ifndef SYSTEM_SYNC_WIN_EVENT_H
#define SYSTEM_SYNC_WIN_EVENT_H

#include <cstdint>

class NBXWinEvent {
public:
  // Not signalled at first. Raises NBXThreadException when the system
  // cannot make the event.
  explicit NBXWinEvent(bool manualReset);
  ~NBXWinEvent();
  NBXWinEvent(const NBXWinEvent&) = delete;
  NBXWinEvent& operator=(const NBXWinEvent&) = delete;

  void set();
  // Waits 0 ms; an auto-reset event is reset by a positive answer.
  bool isSignalled();
  // True when the event was signalled within the time.
  bool wait(uint32_t milliseconds);

  void* getHandle() const { return handle_; }

private:
  void* handle_;
};

#endif
