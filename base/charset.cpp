/*
 * Turns a code page, a charset name or the process default into an id, and converts text by that
 * id. Encoding goes to UTF-8, to a table, or to ASCII when the id has no table; decoding also
 * handles both UTF-16 byte orders. Apart from encodeUtf8, the helpers append to a string their
 * caller owns, so replacements and the byte order mark test work on one growing output. The cached
 * default is the only mutable state that objects share.
 */
#include "base/charset.h"

#include "base/charset_tables.h"
#include "base/string.h"
#include "base/text_storage.h"
#include "base/unicode.h"
#include "base/wstring.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

// 0 until resolved; every thread resolves to the same value.
std::atomic<uint32_t> resolvedDefault{0};

struct CharsetName {
  const char* name;
  uint32_t id;
};

// The ids are plain numbers and must stay equal to the values of NBXCharset::Id. fromName scans
// from the top and takes the first exact match, so each spelling needs an entry of its own.
constexpr CharsetName kNames[] = {
    {"UTF-8", 2},           {"US-ASCII", 3},          {"US_ASCII", 3},
    {"ASCII", 3},           {"ISO8859-1", 4},         {"ISO-8859-1", 4},
    {"ANSI_X3.4-1968", 4},  {"ANSI_X3.110-1983", 4},  {"ISO8859-2", 5},
    {"ISO-8859-2", 5},      {"ISO8859-3", 6},         {"ISO-8859-3", 6},
    {"ISO8859-4", 7},       {"ISO-8859-4", 7},        {"ISO8859-5", 8},
    {"ISO-8859-5", 8},      {"ISO8859-6", 9},         {"ISO-8859-6", 9},
    {"ISO8859-7", 10},      {"ISO-8859-7", 10},       {"ISO8859-8", 11},
    {"ISO-8859-8", 11},     {"ISO8859-9", 12},        {"ISO-8859-9", 12},
    {"ISO8859-10", 13},     {"ISO-8859-10", 13},      {"ISO8859-13", 14},
    {"ISO-8859-13", 14},    {"ISO8859-14", 15},       {"ISO-8859-14", 15},
    {"ISO8859-15", 16},     {"ISO-8859-15", 16},      {"CP1250", 17},
    {"windows-1250", 17},   {"CP1252", 18},           {"windows-1252", 18},
    {"CP850", 19},          {"CP852", 20},            {"PCLATIN2", 20},
    {"MACCE", 21},          {"MACL2", 22},            {"CP1251", 23},
    {"windows-1251", 23},   {"UTF-16BE", 24},         {"UTF-16LE", 25},
};

// U+0000 is outside the range, so encodeAscii looks for a replacement for it instead of copying
// it.
bool isAscii(wchar_t unit) { return unit >= 0x0001 && unit <= 0x007F; }

// An empty string whose buffer already holds count bytes (a hint only).
NBXString reservedString(int64_t count) {
  NBXString text;
  text.resize(static_cast<uint32_t>(std::min<int64_t>(count, INT32_MAX - 1)), false);
  text.truncate(0);
  return text;
}

// Sized exactly first, so the text is allocated once.
NBXString encodeUtf8(const NBXWString& text) {
  const wchar_t* units = text.c_str();
  uint64_t size = 0;
  // These limits must match the branches of the loop below, which writes through a raw pointer
  // without a bounds check. U+00E9 counts 2 and is written as C3 A9; U+20AC counts 3 and is
  // written as E2 82 AC.
  for (int32_t i = 0; i < text.length(); ++i) size += units[i] < 0x80 ? 1 : units[i] < 0x800 ? 2 : 3;
  // The sum is kept in 64 bits so that this test sees the true size before the cast to uint32_t.
  if (size > NBXTextStorage<char, 20>::kMaxLength) throw std::bad_alloc();
  NBXString out;
  char* bytes = out.resize(static_cast<uint32_t>(size), false);
  for (int32_t i = 0; i < text.length(); ++i) {
    const wchar_t unit = units[i];
    if (unit < 0x80) {
      *bytes++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *bytes++ = static_cast<char>(0xC0 | (unit >> 6));
      *bytes++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      *bytes++ = static_cast<char>(0xE0 | (unit >> 12));
      *bytes++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *bytes++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// An unmappable unit is replaced by its decomposition, converted the same
// way; what still has no byte is dropped.
void encodeWithTable(const NBXCharsetTable& table, const NBXWString& text, NBXString& out) {
  for (int32_t i = 0; i < text.length(); ++i) {
    uint8_t byte = table.encode(text.charAt(i));
    if (byte != 0) {
      out.append(static_cast<char>(byte));
    } else {
      // The recursion stops at units that have a byte or an empty decomposition, so decompose must
      // never lead back to the same unit.
      encodeWithTable(table, NBXUnicode::decompose(text.charAt(i)), out);
    }
  }
}

// One level of replacement: the transliteration, else the decomposition,
// keeping only its ASCII units.
void encodeAscii(const NBXWString& text, NBXString& out) {
  for (int32_t i = 0; i < text.length(); ++i) {
    wchar_t unit = text.charAt(i);
    if (isAscii(unit)) {
      out.append(static_cast<char>(unit));
      continue;
    }
    NBXWString replacement = NBXUnicode::transliterate(unit);
    // The decomposition is tried only for an empty transliteration, not for one whose units all
    // turn out to be non-ASCII.
    if (replacement.isEmpty()) replacement = NBXUnicode::decompose(unit);
    for (int32_t j = 0; j < replacement.length(); ++j) {
      if (isAscii(replacement.charAt(j))) out.append(static_cast<char>(replacement.charAt(j)));
    }
  }
}

// A byte order mark at the very start is no text.
void appendDecoded(NBXWString& out, wchar_t unit) {
  // The test looks at the output, not at the input position: a run of leading marks is dropped
  // whole, while a mark after the first kept unit stays.
  if (unit != 0xFEFF || !out.isEmpty()) out.append(unit);
}

bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// A complete four-byte sequence of a code point above the BMP becomes its
// surrogate pair; returns false (nothing consumed) for anything else.
bool decodeFourBytes(const uint8_t* bytes, size_t available, NBXWString& out) {
  // The length is tested first, so a sequence cut off by the end of the input is never read past
  // it.
  if (available < 4 || !isContinuation(bytes[1]) || !isContinuation(bytes[2]) ||
      !isContinuation(bytes[3])) {
    return false;
  }
  uint32_t value = (bytes[0] & 0x07u) << 18 | (bytes[1] & 0x3Fu) << 12 |
                   (bytes[2] & 0x3Fu) << 6 | (bytes[3] & 0x3Fu);
  if (value < 0x10000 || value > 0x10FFFF) return false;
  // F0 9F 98 80 gives 0x1F600, here 0xF600; its upper ten bits make D83D and its lower ten DE00.
  value -= 0x10000;
  out.append(static_cast<wchar_t>(0xD800 + (value >> 10)));
  out.append(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
  return true;
}

// Lenient on purpose: overlong forms are taken, a broken sequence is dropped
// together with the byte that broke it, and other stray bytes are skipped.
void decodeUtf8(const uint8_t* bytes, size_t count, NBXWString& out) {
  size_t i = 0;
  while (i < count) {
    uint8_t lead = bytes[i];
    int pending;
    uint32_t value;
    if (lead < 0x80) {
      appendDecoded(out, lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      pending = 1;
      value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      pending = 2;
      value = lead & 0x0Fu;
    } else {
      // After a refused sequence only the lead is skipped; its continuation bytes then arrive here
      // as leads and are skipped one by one.
      i += ((lead & 0xF8) == 0xF0 && decodeFourBytes(bytes + i, count - i, out)) ? 4 : 1;
      continue;
    }
    ++i;
    bool complete = true;
    for (; pending > 0 && complete; --pending) {
      complete = i < count && isContinuation(bytes[i]);
      // The byte is consumed even when it fails the test: E2 82 41 yields nothing, and the 41 is
      // not read again as a letter.
      if (i < count) value = value << 6 | (bytes[i++] & 0x3Fu);
    }
    // Three bytes give at most 0xFFFF, so the cast loses nothing. Surrogate halves are accepted,
    // which brings back the pairs that encodeUtf8 writes as two sequences.
    if (complete) appendDecoded(out, static_cast<wchar_t>(value));
  }
}

void decodeUtf16(const uint8_t* bytes, size_t count, bool bigEndian, NBXWString& out) {
  // An odd last byte is ignored.
  for (size_t i = 0; i + 1 < count; i += 2) {
    uint8_t high = bigEndian ? bytes[i] : bytes[i + 1];
    uint8_t low = bigEndian ? bytes[i + 1] : bytes[i];
    appendDecoded(out, static_cast<wchar_t>(high << 8 | low));
  }
}

void decodeWithTable(const NBXCharsetTable& table, const uint8_t* bytes, size_t count,
                     NBXWString& out) {
  for (size_t i = 0; i < count; ++i) {
    wchar_t unit = table.decode(bytes[i]);
    // A 0 from the table means the byte has no character, except for byte 0 itself, which is kept
    // as U+0000.
    if (unit != 0 || bytes[i] == 0) out.append(unit);
  }
}

void decodeAscii(const uint8_t* bytes, size_t count, NBXWString& out) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] < 0x80) out.append(static_cast<wchar_t>(bytes[i]));
  }
}

}  // namespace

uint32_t NBXCharset::forCodePage(uint32_t codePage) {
  switch (codePage) {
    case 1250: return kWindows1250;
    case 1251: return kWindows1251;
    case 1252: return kWindows1252;
    case 65001: return kUtf8;
    default:
      // Relies on the ISO 8859-1 to -9 ids being consecutive: page 28592 gives 4 + 1 = 5, ISO
      // 8859-2.
      if (codePage >= 28591 && codePage <= 28599) return kIso8859_1 + (codePage - 28591);
      return kUsAscii;
  }
}

uint32_t NBXCharset::getDefault() {
  uint32_t id = resolvedDefault.load(std::memory_order_relaxed);
  if (id == kDefault) {
    id = forCodePage(GetACP());
    // Relaxed order is enough because the id publishes no other data. forCodePage never returns 0,
    // so a stored result cannot look unresolved.
    resolvedDefault.store(id, std::memory_order_relaxed);
  }
  return id;
}

void NBXCharset::setDefaultForTest(uint32_t id) {
  resolvedDefault.store(id, std::memory_order_relaxed);
}

uint32_t NBXCharset::fromName(const NBXString& name) {
  for (const CharsetName& entry : kNames) {
    if (name == entry.name) return entry.id;
  }
  return kUsAscii;
}

uint32_t NBXCharset::resolvedId() {
  // The id is written back, so getId changes from 0 after the first conversion, and later changes
  // of the default no longer reach this object.
  if (id_ == kDefault) id_ = getDefault();
  return id_;
}

NBXString NBXCharset::toNarrow(const NBXWString& text) {
  uint32_t id = resolvedId();
  if (id == kUtf8) return encodeUtf8(text);
  // About a byte a unit: decompositions grow it, dropped units shrink it.
  NBXString out = reservedString(text.length());
  if (const NBXCharsetTable* table = NBXCharsetTable::forId(id)) {
    encodeWithTable(*table, text, out);
  } else {
    encodeAscii(text, out);
  }
  return out;
}

NBXWString NBXCharset::toWide(const NBXString& bytes) {
  return toWide(bytes.c_str(), bytes.length());
}

NBXWString NBXCharset::toWide(const char* chars, int32_t length) {
  size_t count = NBXTextStorage<char, 20>::countOf(length);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(chars);
  uint32_t id = resolvedId();
  NBXWString out;
  // Enough for every decoder, as none yields more units than bytes; even four UTF-8 bytes become
  // only two units.
  out.reserve(length);
  if (id == kUtf8) {
    decodeUtf8(bytes, count, out);
  } else if (id == kUtf16Be || id == kUtf16Le) {
    decodeUtf16(bytes, count, id == kUtf16Be, out);
  } else if (const NBXCharsetTable* table = NBXCharsetTable::forId(id)) {
    decodeWithTable(*table, bytes, count, out);
  } else {
    decodeAscii(bytes, count, out);
  }
  return out;
}
