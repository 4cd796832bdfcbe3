/*
 * Packs each event's arguments into VARIANTs and passes them to the connected sinks one after
 * another through IDispatch::Invoke. Four events share fire, while onMessage walks the sinks
 * itself because its dispatch id may differ from sink to sink. A sink that fails does not stop the
 * walk.
 */
#include "com/objects/cmd_events_proxy.h"

namespace {

// The user default locale, as event sinks expect of their sources.
constexpr LCID kSinkLocale = 0x400;
constexpr LCID kNameLocale = 0x800;

// The values count up from 1, so kOnMessage is 5; an entry added in the middle would shift those
// after it.
enum : DISPID { kOnCommand = 1, kOnDisconnect, kOnPickResult, kOnZoneChange, kOnMessage };

// The VARIANT borrows the BSTR: nothing here copies or frees it, so the caller's text must last
// until the sinks return.
VARIANT textArgument(BSTR text) {
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = text;
  return value;
}

HRESULT invokeSink(IDispatch* sink, DISPID id, VARIANT* arguments, UINT count, VARIANT* result) {
  DISPPARAMS parameters = {arguments, nullptr, count, 0};
  return sink->Invoke(id, IID_NULL, kSinkLocale, DISPATCH_METHOD, &parameters, result, nullptr, nullptr);
}

}  // namespace

HRESULT CProxyIQVCmdEvents::fire(DISPID id, VARIANT* arguments, UINT count) {
  HRESULT result = S_OK;
  for (const ComPtr<IDispatch>& sink : eventSinks()) result = invokeSink(sink.get(), id, arguments, count, nullptr);
  return result;
}

HRESULT CProxyIQVCmdEvents::Fire_onCommand(int32_t cmd) {
  VARIANT id;
  id.vt = VT_I4;
  id.lVal = cmd;
  return fire(kOnCommand, &id, 1);
}

HRESULT CProxyIQVCmdEvents::Fire_onDisconnect() { return fire(kOnDisconnect, nullptr, 0); }

HRESULT CProxyIQVCmdEvents::Fire_onPickResult(BSTR xmlResult) {
  VARIANT text = textArgument(xmlResult);
  return fire(kOnPickResult, &text, 1);
}

HRESULT CProxyIQVCmdEvents::Fire_onZoneChange(BSTR zoneName, bool on) {
  VARIANT arguments[2];  // the last argument first
  arguments[0].vt = VT_BOOL;
  arguments[0].boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  arguments[1] = textArgument(zoneName);
  return fire(kOnZoneChange, arguments, 2);
}

HRESULT CProxyIQVCmdEvents::Fire_onMessage(BSTR message) {
  static wchar_t memberName[] = L"onMessage";
  HRESULT result = S_OK;
  for (const ComPtr<IDispatch>& sink : eventSinks()) {
    LPOLESTR names[] = {memberName};
    DISPID id = kOnMessage;
    // GetIDsOfNames may overwrite id even when it fails, so the fallback is set again.
    if (FAILED(sink->GetIDsOfNames(IID_NULL, names, 1, kNameLocale, &id))) id = kOnMessage;
    VARIANT text = textArgument(message);
    VARIANT answer;
    VariantInit(&answer);
    result = invokeSink(sink.get(), id, &text, 1, &answer);
    VariantClear(&answer);
  }
  return result;
}
