#include "system/fd/fd_randevous.h"

#include "system/fd/fd_handler.h"
#include "system/fd/fd_request.h"

#include <algorithm>
#include <exception>

// Else the requests that came through this registry would count as
// unregistered, leave nothing when they go, and the handler would keep them.
NBXFDRandevous::~NBXFDRandevous() {
  if (!handler_) return;
  for (NBXFDRequest* request : handler_->getRequests()) request->handOver(this, handler_);
}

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
  if (handler_) handler_->changeRequest(request);
}

// The whole queue moves even when the handler refuses a request (a window
// handler refuses handles): the refused one is registered nowhere, so that
// its next change offers it again, and the first refusal is raised once the
// queue is empty.
void NBXFDRandevous::setHandler(NBXFDHandler* handler) {
  if (handler_) detachHandler(handler_);
  handler_ = handler;
  if (!handler_) return;
  std::exception_ptr refusal;
  while (!queue_.empty()) {
    NBXFDRequest* request = queue_.back();
    queue_.pop_back();
    try {
      handler_->addRequest(request);
    } catch (...) {
      request->handOver(this, nullptr);
      if (!refusal) refusal = std::current_exception();
    }
  }
  if (refusal) std::rethrow_exception(refusal);
}

// A request that registered with the handler itself now belongs here.
void NBXFDRandevous::detachHandler(NBXFDHandler* handler) {
  if (handler != handler_) return;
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
