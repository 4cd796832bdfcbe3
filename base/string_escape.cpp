// Backslash escapes of NBXString and NBXWString, and the quoted stream form
// in which a text survives inside a line of text.
#include "base/string.h"
#include "base/wstring.h"

#include "base/charset.h"
#include "base/unicode.h"
#include "system/log/report.h"

#include <istream>
#include <ostream>

namespace {

// The one-letter escape of a byte the quoted form names, or 0.
char quotedEscapeLetter(char c) {
  switch (c) {
    case '\0': return '0';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\r': return 'r';
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
  }
}

// The control byte an escape letter stands for; any other letter (the
// backslash and the quote among them) stands for itself.
char unescapedLetter(char letter) {
  switch (letter) {
    case '0': return '\0';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return letter;
  }
}

bool isEscapeLetter(char letter) {
  return unescapedLetter(letter) != letter || letter == '\\';
}

char hexDigit(int value) { return static_cast<char>(NBXUnicode::digitChar(value)); }

void writeQuotedByte(std::ostream& out, char c) {
  if (char letter = quotedEscapeLetter(c)) {
    out << '\\' << letter;
  } else if (static_cast<unsigned char>(c) < 32) {
    out << "\\x" << hexDigit(c >> 4) << hexDigit(c & 15);
  } else {
    out << c;
  }
}

// After "\x" in a quoted text: the byte of two hexadecimal digits, as the
// writer makes it for control bytes. Anything else is taken unchanged, the x
// included, so that such texts read as they always did.
void readHexEscape(std::istream& in, NBXString& text) {
  int high = NBXUnicode::hexDigitValue(static_cast<wchar_t>(in.peek()));
  if (high < 0) {
    text.append('x');
    return;
  }
  char first = static_cast<char>(in.get());
  int low = NBXUnicode::hexDigitValue(static_cast<wchar_t>(in.peek()));
  if (low < 0) {
    text.append('x');
    text.append(first);
    return;
  }
  in.get();
  text.append(static_cast<char>(high * 16 + low));
}

// Reads one quoted text; false when the stream ends before the text does.
bool readQuotedText(std::istream& in, NBXString& text) {
  using Traits = std::istream::traits_type;
  for (;;) {
    int c = in.get();
    if (c == Traits::eof()) return false;
    if (c == '"') break;
  }
  for (;;) {
    int c = in.get();
    if (c == Traits::eof()) return false;
    if (c == '"') return true;
    if (c == '\n') {
      NBXReportWarning()
          << "New line in a string (" << text << ") is not accepted!" << std::endl;
      return true;
    }
    if (c != '\\') {
      text.append(static_cast<char>(c));
      continue;
    }
    c = in.get();
    if (c == Traits::eof()) return false;
    if (c == 'x') {
      readHexEscape(in, text);
    } else {
      text.append(unescapedLetter(static_cast<char>(c)));
    }
  }
}

void appendHex(NBXWString& text, wchar_t unit, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text.append(NBXUnicode::digitChar((unit >> shift) & 15));
  }
}

// The letter of the one-letter wide escape of a unit, or 0. The backslash
// itself is escaped too, so that unescape() gives every text back (but for
// zero units, which it drops).
wchar_t wideEscapeLetter(wchar_t unit) {
  switch (unit) {
    case L'\0': return L'0';
    case L'\n': return L'n';
    case L'\r': return L'r';
    case L'\f': return L'f';
    case L'\t': return L't';
    case L'\b': return L'b';
    case L'\\': return L'\\';
    default: return 0;
  }
}

bool isWideHexEscaped(wchar_t unit) {
  return (unit >= 0x01 && unit <= 0x1F) || (unit >= 0x81 && unit <= 0x9F);
}

// The units of count hexadecimal digits from units[i] on (a non-digit counts
// as 0); i moves behind them.
wchar_t readWideHex(const wchar_t* units, int32_t& i, int count) {
  wchar_t value = 0;
  for (; count > 0; --count) {
    value = static_cast<wchar_t>(value * 16 + NBXUnicode::hexDigitValueOrZero(units[i++]));
  }
  return value;
}

}  // namespace

std::ostream& NBXString::writeQuoted(std::ostream& out) const {
  out << '"';
  const char* chars = c_str();
  for (int32_t i = 0; i < length(); ++i) writeQuotedByte(out, chars[i]);
  return out << '"';
}

std::istream& NBXString::readQuoted(std::istream& in) {
  NBXString text;
  if (readQuotedText(in, text)) *this = text;
  return in;
}

std::istream& NBXWString::readQuoted(std::istream& in) {
  NBXString text;
  if (readQuotedText(in, text)) assign(text, NBXCharset::kDefault);
  return in;
}

void NBXString::unescape() {
  int32_t count = length();
  char* chars = resize(static_cast<uint32_t>(count), true);
  int32_t written = 0;
  for (int32_t i = 0; i < count; ++i) {
    char c = chars[i];
    if (c != '\\') {
      chars[written++] = c;
    } else if (i + 1 < count) {
      char letter = chars[++i];
      if (isEscapeLetter(letter)) {
        chars[written++] = unescapedLetter(letter);
      } else {
        chars[written++] = '\\';
        chars[written++] = letter;
      }
    }
  }
  resize(static_cast<uint32_t>(written), true);
}

NBXWString NBXWString::escape(bool escapeAboveAscii) const {
  NBXWString result;
  // At least one unit for each; the escapes grow it from there.
  result.reserve(length());
  const wchar_t* units = c_str();
  for (int32_t i = 0; i < length(); ++i) {
    wchar_t unit = units[i];
    if (wchar_t letter = wideEscapeLetter(unit)) {
      result.append(L'\\');
      result.append(letter);
    } else if (isWideHexEscaped(unit)) {
      result.append(L"\\x");
      appendHex(result, unit, 2);
    } else if (escapeAboveAscii && unit > 0x80) {
      result.append(L"\\u");
      appendHex(result, unit, 4);
    } else {
      result.append(unit);
    }
  }
  return result;
}

NBXWString NBXWString::unescape() const {
  NBXWString result;
  // Never longer than the escaped text.
  result.reserve(length());
  const wchar_t* units = c_str();
  const int32_t count = length();
  for (int32_t i = 0; i < count;) {
    wchar_t unit = units[i++];
    if (unit != L'\\') {
      result.append(unit);
      continue;
    }
    if (i == count) break;
    wchar_t letter = units[i++];
    int hexDigits = letter == L'u' ? 4 : letter == L'x' ? 2 : 0;
    if (hexDigits > 0) {
      if (count - i < hexDigits) break;
      if (wchar_t value = readWideHex(units, i, hexDigits)) result.append(value);
    } else if (letter < 0x80 && isEscapeLetter(static_cast<char>(letter))) {
      // "\0" gives nothing: the result never holds a zero unit.
      if (letter != L'0') result.append(static_cast<wchar_t>(unescapedLetter(static_cast<char>(letter))));
    } else {
      result.append(L'\\');
      result.append(letter);
    }
  }
  return result;
}
