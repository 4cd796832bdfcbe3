/*
 * Wraps one Win32 event handle from creation to closing; both forms of waiting end in the
 * NBXThread wait, and any result but WAIT_OBJECT_0, a time-out included, reads as false.
 */
#include "system/sync/win_event.h"

#include "system/sync/thread.h"
#include "system/sync/thread_exception.h"

#include <windows.h>

NBXWinEvent::NBXWinEvent(bool manualReset)
    : handle_(CreateEventA(nullptr, manualReset, FALSE, nullptr)) {
  if (!handle_) throw NBXThreadException("CreateEvent failed");
}

NBXWinEvent::~NBXWinEvent() { CloseHandle(handle_); }

void NBXWinEvent::set() { SetEvent(handle_); }

bool NBXWinEvent::isSignalled() { return wait(0); }

bool NBXWinEvent::wait(uint32_t milliseconds) {
  return NBXThread::waitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}
