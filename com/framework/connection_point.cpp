/*
 * Implements an object's event connections. Advise stores a sink in a slot and hands out a cookie,
 * Unadvise empties that slot, and sinks copies the occupied slots for firing. The slot list is
 * shared by these calls and guarded by one lock, while the container offers its single point by
 * enumeration or by interface id.
 */
#include "com/framework/connection_point.h"

#include "com/framework/enumerator.h"
#include "com/framework/out_of_memory.h"

#include <olectl.h>

HRESULT ComConnectionPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT ComConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ComConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  *out = container_;
  // The returned pointer carries a reference that the caller must release.
  container_->AddRef();
  return S_OK;
}

HRESULT ComConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  ComPtr<IDispatch> events;
  // The pointer answered for iid_ is kept as an IDispatch, so the outgoing interface must be a
  // dispatch interface. The sink's code runs here before the lock is taken, so it may call back
  // into this point.
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(events.put()))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(events.put()))))
    return CONNECT_E_CANNOTCONNECT;
  std::lock_guard<std::mutex> guard(lock_);
  size_t slot = 0;
  while (slot < sinks_.size() && sinks_[slot]) ++slot;
  // No free slot was found. With cookies 1 and 3 in use, slot 1 is free and the new sink gets
  // cookie 2 without growing the list.
  if (slot == sinks_.size()) {
    HRESULT grown = comCatchOutOfMemory([&] {
      sinks_.push_back(events);
      return S_OK;
    });
    if (FAILED(grown)) return grown;
  } else {
    sinks_[slot] = events;
  }
  *cookie = static_cast<DWORD>(slot + 1);
  return S_OK;
}

HRESULT ComConnectionPoint::Unadvise(DWORD cookie) {
  ComPtr<IDispatch> removed;  // released after the lock
  std::lock_guard<std::mutex> guard(lock_);
  // Cookie 0 must be ruled out before the subtraction, which would otherwise wrap to a huge index.
  if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
  removed = sinks_[cookie - 1];
  // The slot is emptied, not erased, since erasing would shift later sinks and make their cookies
  // wrong. The copy in removed keeps this from being the last release under the lock.
  sinks_[cookie - 1] = ComPtr<IDispatch>();
  return S_OK;
}

HRESULT ComConnectionPoint::EnumConnections(IEnumConnections** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  return comCatchOutOfMemory([&] {
    std::vector<CONNECTDATA> connections;
    for (size_t i = 0; i < sinks_.size(); ++i) {
      // These are borrowed pointers without a reference of their own, valid only while the lock
      // keeps the slots unchanged.
      if (sinks_[i]) connections.push_back({sinks_[i].get(), static_cast<DWORD>(i + 1)});
    }
    // The enumerator takes its references while the sinks are still held.
    return ComEnumerator<IEnumConnections, CONNECTDATA>::create(connections, 0, out);
  });
}

std::vector<ComPtr<IDispatch>> ComConnectionPoint::sinks() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<ComPtr<IDispatch>> connected;
  for (const ComPtr<IDispatch>& sink : sinks_) {
    // Copying adds a reference, so the sink stays alive for the caller even if it is unadvised
    // after the lock is gone.
    if (sink) connected.push_back(sink);
  }
  return connected;
}

HRESULT ComConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return comCatchOutOfMemory([&] {
    std::vector<IConnectionPoint*> points{&point_};
    return ComEnumerator<IEnumConnectionPoints, IConnectionPoint*>::create(points, 0, out);
  });
}

HRESULT ComConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IID outgoing;
  point_.GetConnectionInterface(&outgoing);
  if (iid != outgoing) return CONNECT_E_NOCONNECTION;
  *out = &point_;
  // This adds to the container's count, so holding the point keeps the whole object alive.
  point_.AddRef();
  return S_OK;
}
