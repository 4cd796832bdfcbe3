/*
 * Reads one environment variable, first into a stack buffer and, when that is too small, into a
 * string sized by the first call's answer.
 */
#include "client/setting.h"

#include <windows.h>

std::optional<NBXString> QVSetting(const char* name) {
  char small[256];
  DWORD size = GetEnvironmentVariableA(name, small, sizeof small);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return NBXString();
  }
  if (size < sizeof small) return NBXString(small, static_cast<int32_t>(size));
  // Too long for the first try: size counts the terminator now.
  NBXString value;
  char* bytes = value.resize(size, false);
  DWORD length = GetEnvironmentVariableA(name, bytes, size);
  // A variable removed or grown between the two calls gives an empty text.
  value.truncate(static_cast<int32_t>(length < size ? length : 0));
  return value;
}
