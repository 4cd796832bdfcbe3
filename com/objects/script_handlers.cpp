#include "com/objects/script_handlers.h"

namespace {

// The system default locale, as script hosts expect of their callers.
constexpr LCID kHandlerLocale = 0x800;

}  // namespace

HRESULT callScriptHandler(IDispatch* handler, VARIANT* arguments, UINT count, VARIANT* result) {
  DISPPARAMS parameters = {arguments, nullptr, count, 0};
  return handler->Invoke(0, IID_NULL, kHandlerLocale, DISPATCH_METHOD, &parameters, result, nullptr,
                         nullptr);
}

void CScriptHandlers::add(IDispatch* handler) {
  if (handler) handlers_.push_back(ComPtr<IDispatch>(handler));
}

// The new list is made first, so that out of memory leaves the old one; the
// old handlers are released after the new list stands, since a release may
// run script code.
void CScriptHandlers::replace(IDispatch* handler) {
  std::vector<ComPtr<IDispatch>> handlers;
  if (handler) handlers.push_back(ComPtr<IDispatch>(handler));
  handlers.swap(handlers_);
}

HRESULT CScriptHandlers::call(VARIANT* arguments, UINT count) const {
  const std::vector<ComPtr<IDispatch>> snapshot = handlers_;
  HRESULT result = S_OK;
  for (const ComPtr<IDispatch>& handler : snapshot) result = callScriptHandler(handler.get(), arguments, count);
  return result;
}
