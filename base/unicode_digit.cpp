// The ASCII hexadecimal digits of NBXUnicode, for escapes and hex texts.
#include "base/unicode.h"

int NBXUnicode::hexDigitValue(wchar_t unit) {
  // The three ranges do not overlap, so their order is free. The letter ranges start again at 10:
  // L'c' gives 99 - 97 + 10 = 12.
  if (unit >= L'0' && unit <= L'9') return unit - L'0';
  if (unit >= L'a' && unit <= L'f') return unit - L'a' + 10;
  if (unit >= L'A' && unit <= L'F') return unit - L'A' + 10;
  return -1;
}

int NBXUnicode::hexDigitValueOrZero(wchar_t unit) {
  int value = hexDigitValue(unit);
  return value < 0 ? 0 : value;
}

wchar_t NBXUnicode::digitChar(int value) {
  if (value >= 0 && value <= 9) return static_cast<wchar_t>(L'0' + value);
  // A value of 12 gives L'a' + 2, which is L'c'.
  if (value >= 10 && value <= 15) return static_cast<wchar_t>(L'a' + value - 10);
  return L'?';
}
