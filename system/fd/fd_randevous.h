// NBXFDRandevous: a thread's own registry (see NBXFDHandler::threadRegistry).
// Requests register with it by default; it passes them on to the thread's
// default handler, or keeps them queued while there is none.
//
//   registry->setHandler(handler);     // the queue moves to the handler
//   registry->detachHandler(handler);  // the handler's requests come back
//
// Its destructor forgets the queue; the requests are not told, but they
// count as unregistered once their registry is gone. A default handler that
// outlives it (its thread ended) keeps the requests that came through it,
// which now count as the handler's own.
//
// Threads: one thread's, as its requests are.
#ifndef SYSTEM_FD_FD_RANDEVOUS_H
#define SYSTEM_FD_FD_RANDEVOUS_H

#include "system/fd/fd_async_registry.h"

#include <vector>

class NBXFDHandler;

class NBXFDRandevous : public NBXFDAsyncRegistry {
public:
  NBXFDRandevous() = default;
  ~NBXFDRandevous() override;

  void addRequest(NBXFDRequest* request) override;
  void removeRequest(NBXFDRequest* request) override;
  void changeRequest(NBXFDRequest* request) override;

  // Detaches the current handler first, then hands the queue to the new one
  // (from its end). A request the new handler refuses is no longer
  // registered; the first refusal is raised after the whole queue was
  // handed over, the handler being the current one all the same.
  void setHandler(NBXFDHandler* handler);
  // When the handler is the current one: it is no longer, and its requests
  // come back into the queue (from its end).
  void detachHandler(NBXFDHandler* handler);
  // Forgets the current handler without taking its requests back.
  NBXFDHandler* takeHandler();

  NBXFDHandler* getHandler() const { return handler_; }
  const std::vector<NBXFDRequest*>& getQueue() const { return queue_; }

private:
  NBXFDHandler* handler_ = nullptr;  // not owned
  std::vector<NBXFDRequest*> queue_;
};

#endif
