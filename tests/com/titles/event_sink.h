// A script-shaped IDispatch for the event tests: a handler or a sink that
// writes every call it gets into a shared log, as
// "<name> <dispid> <locale> <argument>..." with each argument as
// "<type>:<value>" (last argument last). It answers GetIDsOfNames("onMessage")
// with messageId, or fails when that is -1, and each Invoke with result.
// A hook runs inside Invoke, for handlers that change things mid-delivery;
// another at each Release, as a script object's terminate code would.
#ifndef TESTS_COM_TITLES_EVENT_SINK_H
#define TESTS_COM_TITLES_EVENT_SINK_H

#include <windows.h>

#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

#include "qvvm6.h"

using CallLog = std::vector<std::string>;

class EventSink : public IDispatch {
public:
  EventSink(const char* name, CallLog& log) : name_(name), log_(log) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_IQVCmdEvents) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs;
    if (onRelease) onRelease();
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (messageId == -1 || count != 1 || std::wstring(names[0]) != L"onMessage") return DISP_E_UNKNOWNNAME;
    ids[0] = messageId;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    std::string line = name_ + " " + std::to_string(id) + " " + hex(locale);
    if (flags != DISPATCH_METHOD) line += " flags " + std::to_string(flags);
    for (UINT i = params->cArgs; i > 0; --i) line += " " + argument(params->rgvarg[i - 1]);
    log_.push_back(line);
    if (hook) hook();
    return result;
  }

  ULONG refs = 1;
  DISPID messageId = -1;
  HRESULT result = S_OK;
  std::function<void()> hook;
  std::function<void()> onRelease;

private:
  static std::string hex(LCID locale) {
    char text[16];
    snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(locale));
    return text;
  }
  static std::string argument(const VARIANT& value) {
    switch (value.vt) {
      case VT_INT: return "INT:" + std::to_string(value.intVal);
      case VT_I4: return "I4:" + std::to_string(value.lVal);
      case VT_BOOL: return std::string("BOOL:") + (value.boolVal == VARIANT_TRUE ? "true" : value.boolVal ? "?" : "false");
      case VT_BSTR: {
        std::string text;
        for (const wchar_t* c = value.bstrVal; c && *c; ++c) text += static_cast<char>(*c);
        return "BSTR:" + text;
      }
      default: return "vt" + std::to_string(value.vt);
    }
  }

  std::string name_;
  CallLog& log_;
};

#endif
