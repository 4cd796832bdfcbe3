/*
 * Takes signals off the Win32 event by two routes: testEvent tries without blocking, while notify
 * runs after a blocking wait or when a handler calls it. Both set signalled_ and run onSignal;
 * poll and wait clear the flag before returning.
 */
#include "system/fd/event.h"

#include "system/log/report.h"
#include "system/sync/thread.h"
#include "system/sync/thread_exception.h"

#include <ostream>

NBXEvent::NBXEvent() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  if (!event_) throw NBXThreadException("CreateEvent failed");
}

NBXEvent::~NBXEvent() { CloseHandle(event_); }

void NBXEvent::set() { SetEvent(event_); }

void NBXEvent::onSignal() { keep_ = false; }

// keep still set after the hook: the hook consumed the signal.
void NBXEvent::notify(SOCKET, uint32_t) {
  signalled_ = true;
  // Set before the hook, because the base onSignal clears it, which leaves signalled_ true.
  keep_ = true;
  try {
    onSignal();
    if (keep_) signalled_ = false;
  } catch (...) {
    // A hook that throws counts as having consumed the signal, so wait keeps waiting.
    signalled_ = false;
  }
}

bool NBXEvent::testEvent() {
  if (WaitForSingleObject(event_, 0) != WAIT_OBJECT_0) return false;
  signalled_ = true;
  onSignal();
  return true;
}

bool NBXEvent::poll() {
  if (!signalled_) testEvent();
  const bool signalled = signalled_;
  signalled_ = false;
  return signalled;
}

void NBXEvent::wait() {
  while (!signalled_) {
    if (testEvent()) {
      if (signalled_) break;
      continue;
    }
    if (NBXThread::waitForSingleObject(event_, INFINITE) == WAIT_OBJECT_0)
      notify(0, 0);
    else
      NBXReportError("libNBX") << "NBXEvent::WaitForSingleObject() failed" << std::endl;
  }
  signalled_ = false;
}
