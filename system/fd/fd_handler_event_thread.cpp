#include "system/fd/fd_handler_event_thread.h"

#include "base/exception.h"
#include "system/fd/fd_exception.h"
#include "system/fd/fd_request.h"
#include "system/log/report.h"

#include <ostream>

NBXFDHandlerEventThread::NBXFDHandlerEventThread() = default;

NBXFDHandlerEventThread::~NBXFDHandlerEventThread() {
  // Joined first: the thread walks requests_ and waits on the base's event, and both must outlive
  // it.
  thread_.stopAndWait();
  releaseRequests();
}

void NBXFDHandlerEventThread::addRequest(NBXFDRequest* request) {
  NBXCriticalSectionLock hold(&lock_);
  NBXFDHandlerEvent::addRequest(request);
}

void NBXFDHandlerEventThread::removeRequest(NBXFDRequest* request) {
  NBXCriticalSectionLock hold(&lock_);
  NBXFDHandlerEvent::removeRequest(request);
}

void NBXFDHandlerEventThread::changeRequest(NBXFDRequest* request) {
  NBXCriticalSectionLock hold(&lock_);
  NBXFDHandlerEvent::changeRequest(request);
}

void NBXFDHandlerEventThread::makeDefault() {
  startThread();
  NBXFDHandlerEvent::makeDefault();
}

// Under the lock, so that threads making it their default at once start one
// thread: a second would wait on the same event, and the end stops one.
void NBXFDHandlerEventThread::startThread() {
  NBXCriticalSectionLock hold(&lock_);
  if (!thread_.isRunning()) thread_.start();
}

void NBXFDHandlerEventThread::simpleMainLoop(int32_t) {
  throw NBXFDHandlerEventThreadWaitException("simpleMainLoop");
}

void NBXFDHandlerEventThread::collectHandles(std::vector<HANDLE>&) const {
  throw NBXFDHandlerEventThreadWaitException("collectHandles");
}

void NBXFDHandlerEventThread::dispatchHandle(HANDLE) {
  throw NBXFDHandlerEventThreadWaitException("dispatchHandle");
}

// A thread's registry that ends walks the list while other threads change it.
void NBXFDHandlerEventThread::handOverRequests(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to) {
  NBXCriticalSectionLock hold(&lock_);
  NBXFDHandlerEvent::handOverRequests(from, to);
}

// The owner's registry walks the list while other threads change it.
std::vector<NBXFDRequest*> NBXFDHandlerEventThread::takeRequestsOf(NBXFDAsyncRegistry* registry) {
  NBXCriticalSectionLock hold(&lock_);
  return NBXFDHandlerEvent::takeRequestsOf(registry);
}

// A stop leaves the wait by exception, which the thread's entry swallows.
void NBXFDHandlerEventThread::DispatchThread::run() {
  NBXRunTimeException::installTranslator();
  setThreadName("FD-EventThread");
  setExitByException(true);
  while (waitForSingleObject(handler_->getEvent(), INFINITE) == WAIT_OBJECT_0) {
    handler_->dispatchSockets();
    checkStop();
  }
  const DWORD error = GetLastError();
  NBXReportError("libNBX") << "NBXFDHandlerEventThread::WaitForMultipleObjects, e=" << error
                           << std::endl;
}

// After a notification the walk starts again from the first request: the
// list may have changed while the lock was released.
void NBXFDHandlerEventThread::dispatchSockets() {
  NBXCriticalSectionLock hold(&lock_);
  size_t next = 0;
  while (next < requests_.size()) {
    NBXFDRequest* request = requests_[next++];
    const uint32_t events = processEvent(request);
    if (!events) continue;
    // Held across the callback, the lock would stall other threads' registrations for as long as
    // notify runs.
    hold.release();
    request->callNotify(events);
    hold.reset(&lock_);
    next = 0;
  }
}
