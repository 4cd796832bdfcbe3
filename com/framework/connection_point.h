// Connection points: an object's outgoing interface, to which callers
// connect sinks (Advise) and from which the object fires events to them.
//
// ComConnectionPoint is a part of its container object, not an object of its
// own: its references are the container's. ComConnectionPointContainer is
// the base of an object with one outgoing interface.
//
//   class CClient : ..., public ComConnectionPointContainer { ... };
//   CClient() : ComConnectionPointContainer(DIID_IQVCmdEvents) {}
//   for (const ComPtr<IDispatch>& sink : eventSinks()) sink->Invoke(...);
//
// A sink is accepted when it answers the outgoing interface or, failing
// that, IDispatch. Cookies are slot numbers from 1; freed slots are reused.
// Firing walks a snapshot with references held, so a sink that advises or
// unadvises (or drops the last reference to the object) during an event is
// safe for the walk.
//
// Threads: the sink list is locked; events fire on the caller's thread.
#ifndef COM_FRAMEWORK_CONNECTION_POINT_H
#define COM_FRAMEWORK_CONNECTION_POINT_H

#include "com/framework/com_ptr.h"

#include <ocidl.h>

#include <mutex>
#include <vector>

class ComConnectionPoint : public IConnectionPoint {
public:
  ComConnectionPoint(IConnectionPointContainer* container, const IID& iid)
      : container_(container), iid_(iid) {}
  ComConnectionPoint(const ComConnectionPoint&) = delete;
  ComConnectionPoint& operator=(const ComConnectionPoint&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return container_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return container_->Release(); }

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

  // The connected sinks as IDispatch, in cookie order, each with a reference.
  std::vector<ComPtr<IDispatch>> sinks() const;

private:
  IConnectionPointContainer* container_;
  IID iid_;
  mutable std::mutex lock_;
  std::vector<ComPtr<IDispatch>> sinks_;  // index = cookie - 1; null = free slot
};

class ComConnectionPointContainer : public IConnectionPointContainer {
public:
  explicit ComConnectionPointContainer(const IID& outgoing) : point_(this, outgoing) {}

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

protected:
  std::vector<ComPtr<IDispatch>> eventSinks() const { return point_.sinks(); }

private:
  ComConnectionPoint point_;
};

#endif
