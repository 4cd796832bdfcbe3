/*
 * Makes up to three ITypeInfo::Invoke calls for one dispatch call, each retry chosen by the
 * HRESULT before it; flags changed by the first retry carry over into the second.
 */
#include "com/framework/dispatch.h"

namespace {

constexpr WORD kAnyPut = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

bool isNullOrEmpty(const VARIANT& value) {
  return value.vt == VT_NULL || value.vt == VT_EMPTY;
}

}  // namespace

HRESULT comInvoke(ITypeInfo* info, void* self, DISPID id, WORD flags, DISPPARAMS* params,
                  VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  SetErrorInfo(0, nullptr);
  HRESULT status = info->Invoke(self, id, flags, params, result, exception, argumentError);
  // Exact equality: a call flagged put and putref together gets no retry here.
  if (status == DISP_E_MEMBERNOTFOUND && flags == DISPATCH_PROPERTYPUTREF) {
    flags = DISPATCH_PROPERTYPUT;
    status = info->Invoke(self, id, flags, params, result, exception, argumentError);
  }
  if (status == DISP_E_TYPEMISMATCH && (flags & kAnyPut) && params && params->cArgs == 1 &&
      isNullOrEmpty(params->rgvarg[0])) {
    VARIANT nothing;
    nothing.vt = VT_DISPATCH;
    nothing.pdispVal = nullptr;
    // A shallow copy: the caller's argument stays as it was, while the named-argument ids carry
    // over.
    DISPPARAMS cleared = *params;
    cleared.rgvarg = &nothing;
    status = info->Invoke(self, id, flags, &cleared, result, exception, argumentError);
  }
  if (SUCCEEDED(status)) SetErrorInfo(0, nullptr);
  return status;
}
