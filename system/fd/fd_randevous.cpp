/*
 * Holds a thread's requests while it has no handler and moves them between its queue and the
 * handler as one is set or detached.
 */
#include "system/fd/fd_randevous.h"

#include "system/fd/fd_handler.h"
#include "system/fd/fd_request.h"

#include <algorithm>

void NBXFDRandevous::addRequest(NBXFDRequest* request) {
  if (handler_)
    handler_->addRequest(request);
  else
    queue_.push_back(request);
}

void NBXFDRandevous::removeRequest(NBXFDRequest* request) {
  if (handler_)
    handler_->removeRequest(request);
  else
    queue_.erase(std::remove(queue_.begin(), queue_.end(), request), queue_.end());
}

void NBXFDRandevous::changeRequest(NBXFDRequest* request) {
  // Queued requests need no update: the handler gets the request itself later and can read its
  // mask then.
  if (handler_) handler_->changeRequest(request);
}

void NBXFDRandevous::setHandler(NBXFDHandler* handler) {
  if (handler_) detachHandler(handler_);
  handler_ = handler;
  if (!handler_) return;
  while (!queue_.empty()) {
    NBXFDRequest* request = queue_.back();
    queue_.pop_back();
    handler_->addRequest(request);
  }
}

// A request that registered with the handler itself now belongs here.
void NBXFDRandevous::detachHandler(NBXFDHandler* handler) {
  if (handler != handler_) return;
  // Cleared before the loop: addRequest below then queues the request instead of giving it back to
  // the same handler, which would never end.
  handler_ = nullptr;
  while (!handler->getRequests().empty()) {
    NBXFDRequest* request = handler->getRequests().back();
    handler->removeRequest(request);
    addRequest(request);
    request->handOver(handler, this);
  }
}

NBXFDHandler* NBXFDRandevous::takeHandler() {
  NBXFDHandler* handler = handler_;
  handler_ = nullptr;
  return handler;
}
