// NBXFDAsyncRegistry: whatever a request registers its wanted events with,
// and which later tells it of readiness: an FD handler (NBXFDHandler), or a
// thread's registry (NBXFDRandevous), which passes requests on to the
// thread's default handler or queues them until there is one.
//
//   registry->addRequest(request);     // the request's events are wanted now
//   registry->changeRequest(request);  // its mask changed
//   registry->removeRequest(request);  // no longer
//
// Requests call these themselves (NBXFDRequest's registration rule); they
// remember the registry they registered with, and a registry is an
// NBXDieBase, so that a request whose registry died knows it is no longer
// registered. A registry does not own its requests.
//
// Threads: a registry belongs to one thread; its requests are registered,
// changed and notified on that thread.
#ifndef SYSTEM_FD_FD_ASYNC_REGISTRY_H
#define SYSTEM_FD_FD_ASYNC_REGISTRY_H

#include "base/die_base.h"

class NBXFDRequest;

class NBXFDAsyncRegistry : public NBXDieBase {
public:
  NBXFDAsyncRegistry() = default;
  ~NBXFDAsyncRegistry() override = default;
  NBXFDAsyncRegistry(const NBXFDAsyncRegistry&) = delete;
  NBXFDAsyncRegistry& operator=(const NBXFDAsyncRegistry&) = delete;

  virtual void addRequest(NBXFDRequest* request) = 0;
  virtual void removeRequest(NBXFDRequest* request) = 0;
  virtual void changeRequest(NBXFDRequest* request) = 0;
};

#endif
