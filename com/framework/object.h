// The concrete forms of a COM class T (a ComObjectRoot with an interface
// list): ComObject<T> stands alone, ComAggObject<T> lives inside an outer
// object whose IUnknown it delegates to. Both hold a module lock for their
// lifetime and run T's finalConstruct and finalRelease.
//
//   ComPtr<ComObject<CAnimationChannel>> channel;
//   HRESULT result = ComObject<CAnimationChannel>::create(channel);
//
// Threads: the count follows T's thread model; nothing else is shared.
#ifndef COM_FRAMEWORK_OBJECT_H
#define COM_FRAMEWORK_OBJECT_H

#include "com/framework/com_ptr.h"
#include "com/framework/module.h"
#include "com/framework/object_root.h"

#include <new>

// A new Object, or null when memory runs out: for the storage or for what
// the class's constructors allocate, which a nothrow new would let escape.
template <class Object, class... Arguments>
Object* comConstruct(Arguments... arguments) {
  try {
    return new Object(arguments...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

template <class T>
class ComObject final : public T {
public:
  ComObject() { ComModule::instance().lock(); }
  ~ComObject() { ComModule::instance().unlock(); }

  // A new object with one reference, held by result; on failure result is
  // null and the object is gone. Out of memory, in T's constructor too, is
  // E_OUTOFMEMORY; what else T's constructor throws passes on.
  static HRESULT create(ComPtr<ComObject>& result) {
    result = ComPtr<ComObject>();
    ComObject* object = comConstruct<ComObject>();
    if (!object) return E_OUTOFMEMORY;
    object->AddRef();
    HRESULT status = object->finalConstruct();
    if (FAILED(status)) {
      object->Release();
      return status;
    }
    result = ComPtr<ComObject>::attach(object);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return comQueryInterface<T>(this, iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return this->internalAddRef(); }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG count = this->internalRelease();
    if (count == 0) {
      this->refs_ = 1;  // a reference taken and dropped inside finalRelease must not delete twice
      this->finalRelease();
      delete this;
    }
    return count;
  }
};

// T's interfaces inside an aggregate: every IUnknown call goes to the outer object.
template <class T>
class ComContainedObject : public T {
public:
  explicit ComContainedObject(IUnknown* outer) { this->outer_ = outer; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return this->outer_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return this->outer_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return this->outer_->Release(); }

  HRESULT innerQueryInterface(REFIID iid, void** out) { return comQueryInterface<T>(this, iid, out); }
};

// The inner, non-delegating IUnknown that the outer object owns.
template <class T>
class ComAggObject final : public IUnknown {
public:
  explicit ComAggObject(IUnknown* outer) : contained_(outer) { ComModule::instance().lock(); }
  ~ComAggObject() { ComModule::instance().unlock(); }

  // outer: the controlling unknown. result gets the inner IUnknown with one reference.
  static HRESULT create(IUnknown* outer, ComPtr<IUnknown>& result) {
    result = ComPtr<IUnknown>();
    ComAggObject* object = comConstruct<ComAggObject>(outer);
    if (!object) return E_OUTOFMEMORY;
    ComPtr<IUnknown> held(object);
    HRESULT status = object->contained_.finalConstruct();
    if (FAILED(status)) return status;
    result = held;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return contained_.innerQueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ComMultiThreaded::increment(refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG count = ComMultiThreaded::decrement(refs_);
    if (count == 0) {
      refs_ = 1;
      contained_.finalRelease();
      delete this;
    }
    return count;
  }

private:
  ComContainedObject<T> contained_;
  LONG refs_ = 0;
};

#endif
