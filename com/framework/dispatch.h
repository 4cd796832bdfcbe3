// ComDispatch<I>: IDispatch of the dual interface I, answered from the
// module's type library, so names, ids and argument conversion are the
// library's. Three additions for script hosts:
// - every call starts without an error record, and a call that succeeds
//   leaves none, so a script never sees the text of an older failure;
// - a property set by reference (VBScript's Set) on a put-only property is
//   retried as a plain put;
// - a put of Null or Empty that the property's type refuses is retried as a
//   null object, so scripts can clear an object property.
//
// Threads: any thread; the type information is cached process-wide.
#ifndef COM_FRAMEWORK_DISPATCH_H
#define COM_FRAMEWORK_DISPATCH_H

#include "com/framework/com_ptr.h"
#include "com/framework/type_library.h"

#include <oaidl.h>

// Forwards one Invoke to the type information, with the additions above.
HRESULT comInvoke(ITypeInfo* info, void* self, DISPID id, WORD flags, DISPPARAMS* params,
                  VARIANT* result, EXCEPINFO* exception, UINT* argumentError);

template <class I>
class ComDispatch : public I {
public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    *out = comGetTypeInfo(__uuidof(I));
    return *out ? S_OK : TYPE_E_ELEMENTNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info = ComPtr<ITypeInfo>::attach(comGetTypeInfo(__uuidof(I)));
    if (!info) return TYPE_E_ELEMENTNOTFOUND;
    return info->GetIDsOfNames(names, count, ids);
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info = ComPtr<ITypeInfo>::attach(comGetTypeInfo(__uuidof(I)));
    if (!info) return TYPE_E_ELEMENTNOTFOUND;
    return comInvoke(info.get(), static_cast<I*>(this), id, flags, params, result, exception,
                     argumentError);
  }
};

#endif
