// Small pieces the COM tests share: script-shaped argument values, the
// calling thread's error record, an outer object for aggregates, and a
// message loop for objects serviced by the thread's socket window.
#ifndef TESTS_COM_COM_TEST_SUPPORT_H
#define TESTS_COM_COM_TEST_SUPPORT_H

#include <windows.h>

#include <oaidl.h>
#include <oleauto.h>

#include <string>

// Arguments as a script engine passes them; none of them owns what it holds.
inline VARIANT objectValue(IDispatch* object) {
  VARIANT value;
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  return value;
}

inline VARIANT textValue(BSTR text) {
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = text;
  return value;
}

inline VARIANT integerValue(int number) {
  VARIANT value;
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

inline VARIANT numberValue(double number) {
  VARIANT value;
  value.vt = VT_R8;
  value.dblVal = number;
  return value;
}

// An optional argument the script left out.
inline VARIANT missingValue() {
  VARIANT value;
  value.vt = VT_ERROR;
  value.scode = DISP_E_PARAMNOTFOUND;
  return value;
}

// The description of the thread's error record, taking the record; "<none>"
// without one, and " (other source)" added when source is given and differs.
inline std::wstring takeErrorRecord(const GUID* source = nullptr) {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return L"<none>";
  BSTR text = nullptr;
  info->GetDescription(&text);
  GUID recorded;
  info->GetGUID(&recorded);
  std::wstring description = text ? text : L"<null>";
  if (source && recorded != *source) description += L" (other source)";
  SysFreeString(text);
  info->Release();
  return description;
}

// An outer object that counts its own references around an inner unknown.
class OuterUnknown : public IUnknown {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }

  ULONG refs = 1;
  IUnknown* inner = nullptr;
};

// Pumps the thread's messages until done() or 10 seconds have passed; the
// last done().
template <class Done>
bool pumpMessagesUntil(Done&& done) {
  const ULONGLONG end = GetTickCount64() + 10000;
  while (!done() && GetTickCount64() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return done();
}

#endif
