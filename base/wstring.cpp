/*
 * Builds, compares, cuts and converts UTF-16 text on top of a storage object that holds the units
 * and their count. Conversions to and from 8-bit text go through NBXCharset, and questions about
 * characters go to NBXUnicode one unit at a time, so a surrogate pair counts as two units. Reading
 * uses c_str() and charAt(); code that edits units in place first gets a writable pointer from
 * resize(). The cutting and searching methods fit out-of-range positions and counts to the text
 * instead of throwing.
 */
#include "base/wstring.h"

#include "base/charset.h"
#include "base/exception.h"
#include "base/string.h"
#include "base/unicode.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <ostream>

namespace {

using Storage = NBXTextStorage<wchar_t, 10>;

// Caseless comparison folds small letters to their capitals.
wchar_t foldCase(wchar_t unit, bool caseSensitive) {
  return caseSensitive ? unit : NBXUnicode::toUpperCase(unit);
}

}  // namespace

NBXWString::NBXWString(const wchar_t* text) : storage_(text, Storage::lengthOf(text)) {}

NBXWString::NBXWString(const wchar_t* units, int32_t count)
    : storage_(units, Storage::countOf(count)) {}

NBXWString::NBXWString(const wchar_t* first, int32_t firstCount, const wchar_t* second,
                       int32_t secondCount)
    : storage_(first, Storage::countOf(firstCount), second, Storage::countOf(secondCount)) {}

NBXWString::NBXWString(wchar_t unit) : storage_(&unit, 1) {}

NBXWString::NBXWString(const NBXString& text) : NBXWString(text, NBXCharset::kDefault) {}

NBXWString::NBXWString(const NBXString& text, uint32_t charset)
    : NBXWString(NBXCharset(charset).toWide(text)) {}

void NBXWString::assign(const NBXString& text, uint32_t charset) {
  *this = NBXCharset(charset).toWide(text);
}

NBXString NBXWString::toString() const { return NBXCharset(NBXCharset::kDefault).toNarrow(*this); }

NBXString NBXWString::toUtf8String() const { return NBXCharset(NBXCharset::kUtf8).toNarrow(*this); }

NBXString NBXWString::toNarrowString() const {
  return NBXCharset(NBXCharset::kUsAscii).toNarrow(*this);
}

NBXString NBXWString::toLatin1String() const {
  return NBXCharset(NBXCharset::kIso8859_1).toNarrow(*this);
}

void NBXWString::assign(const wchar_t* text) { storage_.assign(text, Storage::lengthOf(text)); }

void NBXWString::assign(const wchar_t* units, int32_t count) {
  storage_.assign(units, Storage::countOf(count));
}

void NBXWString::truncate(int32_t length) {
  if (length < this->length()) resize(std::max(length, 0), true);
}

void NBXWString::reserve(int32_t count) {
  int32_t kept = length();
  if (count <= kept) return;
  // Growing to count makes the room, and the second call brings the length back, so the added
  // units never become part of the text.
  resize(count, true);
  resize(kept, true);
}

void NBXWString::append(wchar_t unit) { storage_.append(&unit, 1); }

void NBXWString::append(const wchar_t* text) { storage_.append(text, Storage::lengthOf(text)); }

void NBXWString::append(const wchar_t* units, int32_t count) {
  if (count > 0) storage_.append(units, count);
}

void NBXWString::append(const NBXWString& other) {
  storage_.append(other.c_str(), other.storage_.size());
}

bool NBXWString::operator==(const wchar_t* text) const {
  // The check has to come first, because wcscmp must not be given a null pointer.
  if (!text) throw NBXNullPointerException("text");
  return std::wcscmp(c_str(), text) == 0;
}

int32_t NBXWString::compare(const NBXWString& other, bool caseSensitive, int32_t maxLength) const {
  int32_t ownLength = length();
  int32_t otherLength = other.length();
  // Both lengths are cut before the comparison, so "abcd" and "abce" with a maxLength of 3 are
  // equal.
  if (maxLength != 0) {
    ownLength = std::min(ownLength, maxLength);
    otherLength = std::min(otherLength, maxLength);
  }
  int32_t common = std::min(ownLength, otherLength);
  for (int32_t i = 0; i < common; ++i) {
    wchar_t own = foldCase(charAt(i), caseSensitive);
    wchar_t others = foldCase(other.charAt(i), caseSensitive);
    // The order is that of the unit values, not of code points: U+10000 starts with the unit
    // 0xD800 and so sorts before U+E000.
    if (own != others) return own < others ? -1 : 1;
  }
  if (ownLength == otherLength) return 0;
  return ownLength < otherLength ? -1 : 1;
}

bool NBXWString::isPrefixOf(const NBXWString& other, bool caseSensitive) const {
  if (other.length() < length()) return false;
  // The empty text is answered before compare() is called, because its length of 0 would mean "no
  // limit" there and the whole of other would be compared.
  return isEmpty() || compare(other, caseSensitive, length()) == 0;
}

int32_t NBXWString::lastIndexOf(wchar_t unit, int32_t start) const {
  // A start at or past the end also begins at the last unit. For the empty text i becomes -1 and
  // the loop does not run.
  int32_t i = (start < 0 || start >= length()) ? length() - 1 : start;
  for (; i >= 0; --i) {
    if (charAt(i) == unit) return i;
  }
  return -1;
}

void NBXWString::replace(wchar_t from, wchar_t to) {
  // Resizing to the present length changes no text; it is done for the writable pointer, as
  // c_str() gives read-only units.
  wchar_t* units = resize(length(), true);
  std::replace(units, units + length(), from, to);
}

NBXWString NBXWString::substring(int32_t start, int32_t count) const {
  // In 64 bits: a negative start added to the count must not wrap.
  int64_t first = start;
  int64_t wanted = count;
  if (first < 0) {
    // A start of -2 with a count of 5 leaves 3 units from position 0.
    wanted += first;
    first = 0;
  }
  // This test comes before the cut at the end, so the length minus first is positive there.
  if (wanted <= 0 || first >= length()) return NBXWString();
  wanted = std::min<int64_t>(wanted, length() - first);
  return NBXWString(c_str() + first, static_cast<int32_t>(wanted));
}

NBXWString NBXWString::left(int32_t count) const { return substring(0, count); }

NBXWString NBXWString::right(int32_t count) const {
  // A negative count gives a start past the end, and substring() then returns the empty text:
  // length 5 and count -2 give start 7.
  int64_t start = int64_t(length()) - count;
  if (start < 0) return *this;  // substring() of a negative start: the whole text
  return substring(static_cast<int32_t>(start), count);
}

void NBXWString::getChars(wchar_t* destination) const {
  std::memcpy(destination, c_str(), storage_.size() * sizeof(wchar_t));
}

void NBXWString::trim() {
  int32_t first = 0;
  int32_t end = length();
  while (first < end && NBXUnicode::isWhiteSpace(charAt(first))) ++first;
  while (end > first && NBXUnicode::isWhiteSpace(charAt(end - 1))) --end;
  // Text with nothing to trim is left untouched. The source lies inside this string's own units,
  // so the storage's assign must accept that. For a text of white space only, first reaches end
  // and zero units are assigned.
  if (first > 0 || end < length()) assign(c_str() + first, end - first);
}

void NBXWString::trimRight() {
  int32_t end = length();
  while (end > 0 && NBXUnicode::isWhiteSpace(charAt(end - 1))) --end;
  if (end < length()) resize(end, true);
}

NBXWString NBXWString::toLowerCase() const {
  NBXWString result(*this);
  wchar_t* units = result.resize(length(), true);
  // Each unit maps to exactly one unit, so the length stays the same and the result can be written
  // over its own input.
  std::transform(units, units + length(), units, &NBXUnicode::toLowerCase);
  return result;
}

NBXWString NBXWString::toUpperCase() const {
  NBXWString result(*this);
  wchar_t* units = result.resize(length(), true);
  std::transform(units, units + length(), units, &NBXUnicode::toUpperCase);
  return result;
}

bool NBXWString::isBlank() const {
  return std::all_of(c_str(), c_str() + length(), &NBXUnicode::isWhiteSpace);
}

bool NBXWString::containsRightToLeft() const {
  return std::any_of(c_str(), c_str() + length(), [](wchar_t unit) {
    switch (NBXUnicode::bidiClass(unit)) {
      case NBXUnicode::kBidiR:
      case NBXUnicode::kBidiAL:
      case NBXUnicode::kBidiRLO:
      case NBXUnicode::kBidiRLE:
        return true;
      default:
        // These are the units of RLE and RLO themselves, recognised by value whatever class the
        // lookup gives. Arabic digits (AN) do not count as right-to-left here.
        return unit == 0x202B || unit == 0x202E;
    }
  });
}

NBXWString operator+(const NBXWString& first, const NBXWString& second) {
  // With one side empty the other is returned as a copy, without joining two pieces.
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return NBXWString(first.c_str(), first.length(), second.c_str(), second.length());
}

NBXWString operator+(const NBXWString& first, wchar_t second) {
  return NBXWString(first.c_str(), first.length(), &second, 1);
}

std::ostream& operator<<(std::ostream& out, const NBXWString& text) {
  return out << text.toString();
}
