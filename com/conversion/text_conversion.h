// Texts across the COM boundary: BSTR arguments become the system's 8-bit
// text in the process default character set (the ANSI code page); texts
// going back become new BSTRs. Every conversion stops at the first NUL.
// A BSTR that cannot be allocated throws std::bad_alloc. Names whose empty
// text has a meaning of its own go through com/conversion/name_conversion.h.
//
//   NBXString zone = bstrToString(zoneName);
//   *version = stringToBstr("2.3.1 x64");
//
// Threads: stateless; stringToBstr uses the calling thread's ANSI code page.
#ifndef COM_CONVERSION_TEXT_CONVERSION_H
#define COM_CONVERSION_TEXT_CONVERSION_H

#include "base/string.h"
#include "base/wstring.h"

#include <oaidl.h>

// A null BSTR gives the empty text.
NBXString bstrToString(BSTR text);
// bstrToString; an empty result throws NBXIllegalArgumentException(message).
NBXString bstrToNonEmptyString(BSTR text, const char* message);
BSTR stringToBstr(const NBXString& text);
BSTR wstringToBstr(const NBXWString& text);

#endif
