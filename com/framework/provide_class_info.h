// ComProvideClassInfo: the class information of an object with events -
// its coclass from the module's type library, and the id of its default
// outgoing interface.
#ifndef COM_FRAMEWORK_PROVIDE_CLASS_INFO_H
#define COM_FRAMEWORK_PROVIDE_CLASS_INFO_H

#include "com/framework/type_library.h"

#include <ocidl.h>

class ComProvideClassInfo : public IProvideClassInfo2 {
public:
  ComProvideClassInfo(const CLSID& coclass, const IID& outgoing)
      : coclass_(coclass), outgoing_(outgoing) {}

  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = comGetTypeInfo(coclass_);
    return *out ? S_OK : TYPE_E_ELEMENTNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* out) override {
    if (!out) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
      *out = GUID_NULL;
      return E_INVALIDARG;
    }
    *out = outgoing_;
    return S_OK;
  }

private:
  CLSID coclass_;
  IID outgoing_;
};

#endif
