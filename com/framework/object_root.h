// ComObjectRoot: the reference count, the outer object of an aggregate and
// the interface table of a COM class. A class lists the interfaces it
// answers once, and QueryInterface walks that list:
//
//   class CAnimation : public ComObjectRoot<ComSingleThreaded>,
//                      public ComDispatch<IQVAnimation> {
//   public:
//     using Interfaces = ComInterfaces<IQVAnimation, ComVia<IDispatch, IQVAnimation>>;
//   };
//
// IUnknown is answered by the first interface of the list. ComVia<I, Path>
// reaches I through the base Path where I is an ambiguous base (IDispatch
// beside several dual interfaces). The concrete object (ComObject or
// ComAggObject, object.h) supplies the IUnknown methods.
//
// Threads: ComSingleThreaded counts with plain arithmetic (apartment
// objects), ComMultiThreaded with interlocked operations.
#ifndef COM_FRAMEWORK_OBJECT_ROOT_H
#define COM_FRAMEWORK_OBJECT_ROOT_H

#include <windows.h>

#include <unknwn.h>

struct ComSingleThreaded {
  static ULONG increment(LONG& count) { return static_cast<ULONG>(++count); }
  static ULONG decrement(LONG& count) { return static_cast<ULONG>(--count); }
};

struct ComMultiThreaded {
  static ULONG increment(LONG& count) { return static_cast<ULONG>(InterlockedIncrement(&count)); }
  static ULONG decrement(LONG& count) { return static_cast<ULONG>(InterlockedDecrement(&count)); }
};

template <class Interface, class Path>
struct ComVia {};

template <class Entry>
struct ComInterfaceEntry {
  static const IID& iid() { return __uuidof(Entry); }
  template <class T>
  static IUnknown* cast(T* object) {
    return reinterpret_cast<IUnknown*>(static_cast<Entry*>(object));
  }
};

template <class Interface, class Path>
struct ComInterfaceEntry<ComVia<Interface, Path>> {
  static const IID& iid() { return __uuidof(Interface); }
  template <class T>
  static IUnknown* cast(T* object) {
    return reinterpret_cast<IUnknown*>(static_cast<Interface*>(static_cast<Path*>(object)));
  }
};

template <class First, class... Rest>
struct ComInterfaces {
  // The interface iid names on object, or null.
  template <class T>
  static IUnknown* find(T* object, REFIID iid) {
    if (iid == IID_IUnknown || iid == ComInterfaceEntry<First>::iid())
      return ComInterfaceEntry<First>::cast(object);
    IUnknown* found = nullptr;
    ((found = found ? found
                    : (iid == ComInterfaceEntry<Rest>::iid() ? ComInterfaceEntry<Rest>::cast(object)
                                                             : nullptr)),
     ...);
    return found;
  }
};

template <class ThreadModel>
class ComObjectRoot {
public:
  using ThreadModelType = ThreadModel;

  // Runs once the object is complete, before the creator gets it; a failure
  // destroys the object and is the creation's result.
  HRESULT finalConstruct() { return S_OK; }
  // Runs when the last reference goes, before the destructor.
  void finalRelease() {}
  // Interfaces the list does not name, answered by an aggregated object (the
  // free-threaded marshaler); by default none.
  HRESULT queryAggregated(REFIID, void**) { return E_NOINTERFACE; }

protected:
  ComObjectRoot() = default;
  ~ComObjectRoot() = default;
  ComObjectRoot(const ComObjectRoot&) = delete;
  ComObjectRoot& operator=(const ComObjectRoot&) = delete;

  ULONG internalAddRef() { return ThreadModel::increment(refs_); }
  ULONG internalRelease() { return ThreadModel::decrement(refs_); }

  // The controlling unknown of an aggregate; null for a standalone object.
  IUnknown* outer_ = nullptr;

private:
  template <class T>
  friend class ComObject;
  template <class T>
  friend class ComAggObject;

  LONG refs_ = 0;
};

// QueryInterface over T's interface list, then T's aggregated objects: adds
// a reference to what it gives.
template <class T>
HRESULT comQueryInterface(T* object, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  IUnknown* found = T::Interfaces::find(object, iid);
  *out = found;
  if (!found) return object->queryAggregated(iid, out);
  found->AddRef();
  return S_OK;
}

#endif
