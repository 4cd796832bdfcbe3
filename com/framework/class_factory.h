// ComClassFactory<T>: the class object of a creatable class. It makes a
// standalone ComObject<T>, or a ComAggObject<T> when an outer object asks
// for the inner IUnknown. One static factory serves each class: it is never
// deleted, so its references do not count, and only LockServer holds the
// module.
#ifndef COM_FRAMEWORK_CLASS_FACTORY_H
#define COM_FRAMEWORK_CLASS_FACTORY_H

#include "com/framework/module.h"
#include "com/framework/object.h"

template <class T>
class ComClassFactory : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) {
      // An aggregate hands out its inner unknown only.
      if (iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
      ComPtr<IUnknown> inner;
      HRESULT status = ComAggObject<T>::create(outer, inner);
      if (SUCCEEDED(status)) *out = inner.detach();
      return status;
    }
    ComPtr<ComObject<T>> object;
    HRESULT status = ComObject<T>::create(object);
    return FAILED(status) ? status : object->QueryInterface(iid, out);
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      ComModule::instance().lock();
    else
      ComModule::instance().unlock();
    return S_OK;
  }
};

// The one factory of T.
template <class T>
IClassFactory* comClassFactory() {
  static ComClassFactory<T> factory;
  return &factory;
}

#endif
