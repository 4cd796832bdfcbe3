#include "com/conversion/text_conversion.h"

#include "base/exception.h"

#include <windows.h>

#include <new>
#include <string>

NBXString bstrToString(BSTR text) {
  if (!text) return NBXString();
  return NBXWString(static_cast<const wchar_t*>(text)).toString();
}

NBXString bstrToNonEmptyString(BSTR text, const char* message) {
  NBXString result = bstrToString(text);
  if (result.isEmpty()) throw NBXIllegalArgumentException(message);
  return result;
}

BSTR stringToBstr(const NBXString& text) {
  // With -1 as the source length the count includes the ending NUL, so "abc" gives 4; 0 means the
  // conversion failed.
  int length = MultiByteToWideChar(CP_THREAD_ACP, 0, text.c_str(), -1, nullptr, 0);
  // After a failure this holds a single NUL, and the caller gets an empty BSTR, not a null one.
  std::wstring wide(length > 0 ? static_cast<size_t>(length) : 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_THREAD_ACP, 0, text.c_str(), -1, &wide[0], length);
  BSTR result = SysAllocString(wide.c_str());
  if (!result) throw std::bad_alloc();
  return result;
}

BSTR wstringToBstr(const NBXWString& text) {
  BSTR result = SysAllocString(text.c_str());
  if (!result) throw std::bad_alloc();
  return result;
}
