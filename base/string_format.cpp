// Value to text: printf-style formatting and the text forms of numbers and
// booleans of NBXString and NBXWString.
#include "base/string.h"
#include "base/wstring.h"

#include "base/charset.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Every printf-style text is made by the Windows C runtime's _vsnprintf
// (msvcrt), not by MinGW's own C99 stdio, which C++ mode would pick for
// vsnprintf: so %p gives 16 upper-case hex digits, and infinities and
// exponents have msvcrt's forms ("1.#INF00", "1e+010"). The format checks
// of the callers (ms_printf) are those of that runtime.
//
// Formats into scratch of size bytes and returns the length of the C string
// made there; output that does not fit is cut to size - 1 characters.
int formatInto(char* scratch, int size, const char* format, va_list args) {
  int written = _vsnprintf(scratch, size - 1, format, args);
  // msvcrt writes no terminator when the output fills or overflows the room
  // (and returns -1 for the latter).
  if (written < 0 || written > size - 1) written = size - 1;
  scratch[written] = '\0';
  return static_cast<int>(std::strlen(scratch));
}

// The scratch of format() and sprintf(), on the stack.
constexpr int kFormatScratchSize = 20000;
// Room for "%f" of any double: 309 integer digits, sign, point and six
// decimals.
constexpr int kFloatScratchSize = 320;

__attribute__((format(ms_printf, 3, 4)))
int formatSmall(char* scratch, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = formatInto(scratch, size, format, args);
  va_end(args);
  return length;
}

template <class Integer>
void assignDecimal(NBXString& text, Integer value) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.assign(digits, static_cast<int32_t>(end - digits));
}

void assignFixed(NBXString& text, double value) {
  char scratch[kFloatScratchSize];
  int length = formatSmall(scratch, sizeof scratch, "%f", value);
  text.assign(scratch, length);
}

}  // namespace

NBXString::NBXString(bool value) : NBXString(value ? "true" : "false") {}

NBXString::NBXString(int value) { setInt(value); }

NBXString::NBXString(int64_t value) { setInt64(value); }

NBXString::NBXString(uint64_t value) { setUInt64(value); }

NBXString::NBXString(float value) { setFloat(value); }

NBXString::NBXString(double value) { setDouble(value); }

NBXString NBXString::format(const char* pattern, ...) {
  char scratch[kFormatScratchSize];
  va_list args;
  va_start(args, pattern);
  int length = formatInto(scratch, sizeof scratch, pattern, args);
  va_end(args);
  return NBXString(scratch, length);
}

int32_t NBXString::sprintf(const char* pattern, ...) {
  char scratch[kFormatScratchSize];
  va_list args;
  va_start(args, pattern);
  int length = formatInto(scratch, sizeof scratch, pattern, args);
  va_end(args);
  assign(scratch, length);
  return length;
}

void NBXString::setInt(int value) { assignDecimal(*this, value); }

void NBXString::setInt64(int64_t value) { assignDecimal(*this, value); }

void NBXString::setUInt64(uint64_t value) { assignDecimal(*this, value); }

void NBXString::setFloat(float value) { assignFixed(*this, value); }

void NBXString::setDouble(double value) { assignFixed(*this, value); }

NBXWString::NBXWString(int value) { setInt(value); }

NBXWString::NBXWString(int64_t value) { setInt64(value); }

NBXWString::NBXWString(double value) { setDouble(value); }

void NBXWString::setInt(int value) { assign(NBXString(value), NBXCharset::kUsAscii); }

void NBXWString::setInt64(int64_t value) { assign(NBXString(value), NBXCharset::kUsAscii); }

void NBXWString::setDouble(double value) { assign(NBXString(value), NBXCharset::kUsAscii); }
