#include "system/fd/fd_randevous.h"

#include "system/fd/fd_handler.h"
#include "system/fd/fd_request.h"
#include "system/sync/critical_section.h"

#include <algorithm>
#include <exception>

namespace {

// Every thread's registry, so that a handler's end reaches those of other
// threads. Made on first need and never destroyed: threads may end while
// statics are destroyed.
struct LiveRegistries {
  NBXCriticalSection lock;
  std::vector<NBXFDRandevous*> registries;
};

LiveRegistries& liveRegistries() {
  static LiveRegistries* live = new LiveRegistries;
  return *live;
}

}  // namespace

NBXFDRandevous::NBXFDRandevous() {
  LiveRegistries& live = liveRegistries();
  NBXCriticalSectionLock hold(&live.lock);
  live.registries.push_back(this);
}

// Else the requests that came through this registry would count as
// unregistered, leave nothing when they go, and the handler would keep them.
// Under the lock, a handler ending on another thread meanwhile is either
// still whole here or already forgotten.
NBXFDRandevous::~NBXFDRandevous() {
  LiveRegistries& live = liveRegistries();
  NBXCriticalSectionLock hold(&live.lock);
  live.registries.erase(std::remove(live.registries.begin(), live.registries.end(), this),
                        live.registries.end());
  if (NBXFDHandler* handler = handler_) handler->handOverRequests(this, handler);
}

void NBXFDRandevous::forgetHandler(NBXFDHandler* handler) {
  LiveRegistries& live = liveRegistries();
  NBXCriticalSectionLock hold(&live.lock);
  for (NBXFDRandevous* registry : live.registries) {
    NBXFDHandler* named = handler;
    if (registry->handler_.compare_exchange_strong(named, nullptr))
      handler->handOverRequests(registry, nullptr);
  }
}

// The handler is read once: another thread's end of it may clear it.
void NBXFDRandevous::addRequest(NBXFDRequest* request) {
  if (NBXFDHandler* handler = handler_)
    handler->addRequest(request);
  else
    queue_.push_back(request);
}

void NBXFDRandevous::removeRequest(NBXFDRequest* request) {
  if (NBXFDHandler* handler = handler_)
    handler->removeRequest(request);
  else
    queue_.erase(std::remove(queue_.begin(), queue_.end(), request), queue_.end());
}

void NBXFDRandevous::changeRequest(NBXFDRequest* request) {
  if (NBXFDHandler* handler = handler_) handler->changeRequest(request);
}

// The whole queue moves even when the handler refuses a request (a window
// handler refuses handles): the refused one is registered nowhere, so that
// its next change offers it again, and the first refusal is raised once the
// queue is empty.
void NBXFDRandevous::setHandler(NBXFDHandler* handler) {
  if (NBXFDHandler* current = handler_) detachHandler(current);
  handler_ = handler;
  if (!handler) return;
  std::exception_ptr refusal;
  while (!queue_.empty()) {
    NBXFDRequest* request = queue_.back();
    queue_.pop_back();
    try {
      handler->addRequest(request);
    } catch (...) {
      request->handOver(this, nullptr);
      if (!refusal) refusal = std::current_exception();
    }
  }
  if (refusal) std::rethrow_exception(refusal);
}

// A request that this thread registered with the handler itself now belongs
// here. Other threads' requests stay with the handler, which another
// thread's registry may still name: their owners change and remove them
// there, and the handler's end lets go of them.
void NBXFDRandevous::detachHandler(NBXFDHandler* handler) {
  NBXFDHandler* current = handler;
  if (!handler_.compare_exchange_strong(current, nullptr)) return;
  for (NBXFDRequest* request : handler->takeRequestsOf(this)) queue_.push_back(request);
}

NBXFDHandler* NBXFDRandevous::takeHandler() { return handler_.exchange(nullptr); }
