/*
 * Implements the 8-bit string as a thin layer over a text storage that holds the bytes and their
 * length. C strings are measured first and then take the same storage calls as text with an
 * explicit length. Substrings are cut by mid(), on which left() and right() build, while trimming
 * and truncating shorten the string itself. Case and ASCII conversion go through the wide string
 * and replace the whole text.
 */
#include "base/string.h"

#include "base/charset.h"
#include "base/exception.h"
#include "base/wstring.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string.h>

namespace {

using Storage = NBXTextStorage<char, 20>;

}  // namespace

NBXString::NBXString(const char* text) : storage_(text, Storage::lengthOf(text)) {}

NBXString::NBXString(const char* chars, int32_t length)
    : storage_(chars, Storage::countOf(length)) {}

NBXString::NBXString(const char* first, int32_t firstLength, const char* second,
                     int32_t secondLength)
    : storage_(first, Storage::countOf(firstLength), second, Storage::countOf(secondLength)) {}

void NBXString::assign(const char* text) { storage_.assign(text, Storage::lengthOf(text)); }

void NBXString::assign(const char* chars, int32_t length) {
  storage_.assign(chars, Storage::countOf(length));
}

void NBXString::truncate(int32_t length) {
  // A negative length empties the text; one at or above the current length changes nothing.
  if (length < this->length()) resize(std::max(length, 0), true);
}

void NBXString::append(char c) { storage_.append(&c, 1); }

void NBXString::append(const char* text) { storage_.append(text, Storage::lengthOf(text)); }

void NBXString::append(const char* chars, int32_t length) {
  if (length > 0) storage_.append(chars, length);
}

void NBXString::append(const NBXString& other) { storage_.append(other.c_str(), other.storage_.size()); }

bool NBXString::operator==(const char* text) const {
  if (!text) throw NBXNullPointerException("text");
  return std::strcmp(c_str(), text) == 0;
}

int32_t NBXString::compare(const NBXString& other, bool caseSensitive) const {
  if (!caseSensitive) return _stricmp(c_str(), other.c_str());
  const unsigned char* own = reinterpret_cast<const unsigned char*>(c_str());
  const unsigned char* others = reinterpret_cast<const unsigned char*>(other.c_str());
  for (;; ++own, ++others) {
    // Compared unsigned, byte 0xE9 sorts after 'z'; as a signed char it would come before every
    // ASCII letter.
    if (*own != *others) return *own < *others ? -1 : 1;
    if (*own == 0) return 0;
  }
}

bool NBXString::isPrefixOf(const NBXString& other, bool caseSensitive) const {
  // Keeps memcmp() within the bytes of the other text. An empty text passes and is a prefix of any
  // text.
  if (other.length() < length()) return false;
  if (caseSensitive) return std::memcmp(c_str(), other.c_str(), length()) == 0;
  return _strnicmp(c_str(), other.c_str(), length()) == 0;
}

int32_t NBXString::indexOf(char c, int32_t start) const {
  // Keeps length() - start positive; memchr() would take a negative count as a huge size.
  if (start < 0 || start >= length()) return -1;
  const void* found = std::memchr(c_str() + start, c, length() - start);
  return found ? static_cast<int32_t>(static_cast<const char*>(found) - c_str()) : -1;
}

NBXString NBXString::left(int32_t count) const { return mid(0, count); }

NBXString NBXString::mid(int32_t start, int32_t count) const {
  // In 64 bits: a negative start added to the count must not wrap.
  int64_t first = start;
  int64_t wanted = count;
  if (first < 0) {
    // The part before the text comes off the count: mid(-2, 5) of "Title" becomes start 0, count 3
    // and gives "Tit".
    wanted += first;
    first = 0;
  }
  if (wanted <= 0 || first >= length()) return NBXString();
  wanted = std::min<int64_t>(wanted, length() - first);
  return NBXString(c_str() + first, static_cast<int32_t>(wanted));
}

NBXString NBXString::right(int32_t count) const {
  // For "Title", right(3) starts at 2 and gives "tle". A negative count puts the start beyond the
  // end, where mid() returns an empty text.
  int64_t start = int64_t(length()) - count;
  if (start < 0) return *this;  // mid() of a negative start: the whole text
  return mid(static_cast<int32_t>(start), count);
}

void NBXString::trim() {
  int32_t first = 0;
  int32_t end = length();
  while (first < end && isWhiteSpace(charAt(first))) ++first;
  while (end > first && isWhiteSpace(charAt(end - 1))) --end;
  // In a text of white space alone, first meets end and the result is empty. The source lies in
  // this string's own buffer.
  if (first > 0 || end < length()) assign(c_str() + first, end - first);
}

void NBXString::trimRight() {
  int32_t end = length();
  while (end > 0 && isWhiteSpace(charAt(end - 1))) --end;
  if (end < length()) resize(end, true);
}

void NBXString::toLowerCase() { *this = NBXWString(*this).toLowerCase().toString(); }

void NBXString::toUpperCase() { *this = NBXWString(*this).toUpperCase().toString(); }

void NBXString::toAscii() { *this = NBXWString(*this).toNarrowString(); }

uint32_t NBXString::getHashValue() const {
  uint32_t hash = 0;
  for (int32_t i = 0; i < length(); ++i) {
    // For "ab" the hash is 97 * 3 = 291, then 291 * 8 + 98 * 3 = 2622. The cast makes byte 0xFF
    // add -3 modulo 2^32 whether or not char is signed.
    hash = hash * 8 + static_cast<uint32_t>(static_cast<signed char>(charAt(i))) * 3;
  }
  return hash;
}

NBXString operator+(const NBXString& first, const NBXString& second) {
  // Returning an operand as it is lets the result share its buffer instead of building a new text.
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return NBXString(first.c_str(), first.length(), second.c_str(), second.length());
}

NBXString operator+(const NBXString& first, const char* second) {
  int32_t secondLength = static_cast<int32_t>(Storage::lengthOf(second));
  if (secondLength == 0) return first;
  return NBXString(first.c_str(), first.length(), second, secondLength);
}

NBXString operator+(const char* first, const NBXString& second) {
  int32_t firstLength = static_cast<int32_t>(Storage::lengthOf(first));
  if (firstLength == 0) return second;
  if (second.isEmpty()) return NBXString(first, firstLength);
  return NBXString(first, firstLength, second.c_str(), second.length());
}

std::ostream& operator<<(std::ostream& out, const NBXString& text) { return out << text.c_str(); }
