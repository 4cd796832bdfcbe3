// Text to number: the parsers and tests of NBXString and NBXWString.
#include "base/string.h"
#include "base/number_conversion.h"
#include "base/wstring.h"

#include "base/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

const wchar_t* skipWideWhiteSpace(const wchar_t* p) {
  while (NBXUnicode::isWhiteSpace(*p)) ++p;
  return p;
}

const char* skipNarrowWhiteSpace(const char* p) {
  while (NBXString::isWhiteSpace(*p)) ++p;
  return p;
}

// parseDouble works with the 18 leading digits of the mantissa, gathered as
// two integers of at most 9 digits each.
constexpr int kMaxMantissaDigits = 18;
constexpr int kDigitsPerPart = 9;
// The magnitude of the total decimal exponent is limited to this (10 to the
// 511th is already infinite in double arithmetic).
constexpr int64_t kMaxDecimalExponent = 511;
// The exponent digits are read with saturation, so that an absurdly long
// exponent cannot overflow; any value above this behaves like it.
constexpr int64_t kExponentSaturation = 1000000000;

constexpr double kPowersOfTen[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};

// 10 to the magnitude (at most 511), as the product of the factors chosen by
// its bits, lowest bit first.
double powerOfTen(int64_t magnitude) {
  double power = 1.0;
  for (const double* factor = kPowersOfTen; magnitude != 0; magnitude >>= 1, ++factor) {
    if (magnitude & 1) power *= *factor;
  }
  return power;
}

// The value of count digits from p on, skipping the decimal point.
int32_t gatherDigits(const char*& p, int count) {
  int32_t value = 0;
  for (; count > 0; --count) {
    if (*p == '.') ++p;
    value = value * 10 + (*p - '0');
    ++p;
  }
  return value;
}

}  // namespace

double NBXString::parseDouble(const char* text, const char** end) {
  const char* p = skipNarrowWhiteSpace(text);
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }

  // The mantissa: digits with at most one point.
  const char* mantissa = p;
  int64_t digitCount = 0;
  int64_t pointPosition = -1;
  for (;; ++p) {
    if (isDecimalDigit(*p)) {
      ++digitCount;
    } else if (*p == '.' && pointPosition < 0) {
      pointPosition = digitCount;
    } else {
      break;
    }
  }
  const char* afterMantissa = p;
  if (pointPosition < 0) pointPosition = digitCount;

  double value = 0.0;
  if (digitCount == 0) {
    p = text;
  } else {
    int usedDigits = digitCount > kMaxMantissaDigits ? kMaxMantissaDigits
                                                     : static_cast<int>(digitCount);
    int64_t exponent = pointPosition - usedDigits;

    p = mantissa;
    int leadingDigits = usedDigits > kDigitsPerPart ? usedDigits - kDigitsPerPart : 0;
    int32_t leading = gatherDigits(p, leadingDigits);
    int32_t trailing = gatherDigits(p, usedDigits - leadingDigits);
    value = 1.0e9 * leading + trailing;

    p = afterMantissa;
    if (*p == 'e' || *p == 'E') {
      ++p;
      bool negativeExponent = false;
      if (*p == '-') {
        negativeExponent = true;
        ++p;
      } else if (*p == '+') {
        ++p;
      }
      int64_t written = 0;
      for (; isDecimalDigit(*p); ++p) {
        if (written < kExponentSaturation) written = written * 10 + (*p - '0');
      }
      exponent += negativeExponent ? -written : written;
    }

    // A zero mantissa stays zero: times an infinite power it would be NaN.
    if (value != 0.0) {
      int64_t magnitude = exponent < 0 ? -exponent : exponent;
      if (magnitude > kMaxDecimalExponent) magnitude = kMaxDecimalExponent;
      double power = powerOfTen(magnitude);
      value = exponent < 0 ? value / power : value * power;
    }
  }

  if (end) *end = p;
  return negative ? -value : value;
}

int NBXString::toInt() const { return std::atoi(c_str()); }

int64_t NBXString::toInt64() const { return _atoi64(c_str()); }

uint64_t NBXString::toUInt64() const {
  uint64_t value = 0;
  for (const char* p = c_str(); isDecimalDigit(*p); ++p) value = value * 10 + (*p - '0');
  return value;
}

double NBXString::toDouble() const { return parseDouble(c_str()); }

float NBXString::toFloat() const { return nbxToFloat(toDouble()); }

bool NBXString::isInteger() const {
  const char* text = c_str();
  char* end;
  std::strtol(text, &end, 10);
  return end != text && *skipNarrowWhiteSpace(end) == '\0';
}

bool NBXString::isNumber() const {
  const char* text = c_str();
  const char* end;
  parseDouble(text, &end);
  return end != text && *skipNarrowWhiteSpace(end) == '\0';
}

bool NBXString::isBool() const {
  const char* text = c_str();
  return _stricmp(text, "true") == 0 || _stricmp(text, "false") == 0 ||
         std::strcmp(text, "0") == 0 || std::strcmp(text, "1") == 0;
}

bool NBXString::toBool() const {
  if (isEmpty()) return false;
  const char* p = c_str();
  while (*p == ' ') ++p;
  if (*p == 'T' || *p == 't') return true;
  if (*p == 'F' || *p == 'f') return false;
  return std::atof(p) >= 1.0;
}

double NBXWString::toDouble() const { return toNarrowString().toDouble(); }

float NBXWString::toFloat() const { return toNarrowString().toFloat(); }

bool NBXWString::isNumber() const { return toNarrowString().isNumber(); }

bool NBXWString::isInteger() const {
  const wchar_t* text = c_str();
  wchar_t* end;
  std::wcstol(text, &end, 10);
  return end != text && *skipWideWhiteSpace(end) == L'\0';
}

bool NBXWString::toBool() const {
  if (isEmpty()) return false;
  const wchar_t* p = skipWideWhiteSpace(c_str());
  if (*p == L'T' || *p == L't') return true;
  if (*p == L'F' || *p == L'f') return false;
  return _wtoi(c_str()) > 0;
}
