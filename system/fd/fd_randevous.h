// NBXFDRandevous: a thread's own registry (see NBXFDHandler::threadRegistry).
// Requests register with it by default; it passes them on to the thread's
// default handler, or keeps them queued while there is none.
//
//   registry->setHandler(handler);     // the queue moves to the handler
//   registry->detachHandler(handler);  // this thread's requests come back
//
// Its destructor forgets the queue; the requests are not told, but they
// count as unregistered once their registry is gone. A default handler that
// outlives it (its thread ended) keeps the requests that came through it,
// which now count as the handler's own. A default handler destroyed on
// another thread is forgotten (forgetHandler), and the requests that came
// through this registry count as unregistered.
//
// Threads: one thread's, as its requests are. A process-wide lock serialises
// only a registry's making and end against a handler's end, which may come
// on different threads (the threaded handler's owner destroys it while a
// thread that made it its default ends). It is taken inside a request's
// lock (a registration makes its thread's registry) and outside a
// handler's.
#ifndef SYSTEM_FD_FD_RANDEVOUS_H
#define SYSTEM_FD_FD_RANDEVOUS_H

#include "system/fd/fd_async_registry.h"

#include <atomic>
#include <vector>

class NBXFDHandler;

class NBXFDRandevous : public NBXFDAsyncRegistry {
public:
  NBXFDRandevous();
  ~NBXFDRandevous() override;

  void addRequest(NBXFDRequest* request) override;
  void removeRequest(NBXFDRequest* request) override;
  void changeRequest(NBXFDRequest* request) override;

  // Detaches the current handler first, then hands the queue to the new one
  // (from its end). A request the new handler refuses is no longer
  // registered; the first refusal is raised after the whole queue was
  // handed over, the handler being the current one all the same.
  void setHandler(NBXFDHandler* handler);
  // When the handler is the current one: it is no longer, and the requests
  // of this thread come back into the queue (from its end): those that came
  // through this registry, and those this thread registered with the
  // handler directly. Another thread's requests stay with the handler (a
  // threaded one that other threads share).
  void detachHandler(NBXFDHandler* handler);
  // Forgets the current handler without taking its requests back.
  NBXFDHandler* takeHandler();

  NBXFDHandler* getHandler() const { return handler_; }
  const std::vector<NBXFDRequest*>& getQueue() const { return queue_; }

  // For a handler's end: every registry of every thread that names it names
  // none afterwards, and lets go of the requests that came through it.
  static void forgetHandler(NBXFDHandler* handler);

private:
  // Another thread's handler may clear it (forgetHandler).
  std::atomic<NBXFDHandler*> handler_{nullptr};  // not owned
  std::vector<NBXFDRequest*> queue_;
};

#endif
