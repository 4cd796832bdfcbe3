// NBXSystemError: the text of a Win32 or WinSock error code, for exception
// messages and log reports.
//
// WinSock codes (10000 to 11999) are answered from the system's own table;
// any other code gets the operating system's message, as the system returns
// it (its closing line break included).
//
//   NBXString message = "connect() failed, " + NBXSystemError::getLastSocketErrorText();
//
// Thread rules: every operation may be called from any thread.
#ifndef BASE_SYSTEM_ERROR_H
#define BASE_SYSTEM_ERROR_H

#include "base/string.h"

#include <cstdint>

class NBXSystemError {
public:
  NBXSystemError() = delete;

  static NBXString getText(uint32_t code);
  // The text of GetLastError() and of WSAGetLastError() of this thread.
  static NBXString getLastErrorText();
  static NBXString getLastSocketErrorText();
};

#endif  // BASE_SYSTEM_ERROR_H
