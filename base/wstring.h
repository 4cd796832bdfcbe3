// NBXWString: UTF-16 text, one wchar_t per code unit. The same value type as
// NBXString (shared counted buffer, texts of up to 9 units inside the object;
// see base/text_storage.h), with conversion to and from 8-bit text through
// NBXCharset and the Unicode-aware operations (case, white space,
// right-to-left detection).
//
// Conversions from and to NBXString use the process default charset unless a
// charset is named. White space is U+0009 to U+000D and the categories Zs, Zl
// and Zp. Every C-string argument must be a terminated text (a null pointer
// throws NBXNullPointerException).
//
//   NBXWString name(NBXString("Caf\xC3\xA9"), NBXCharset::kUtf8);
//   NBXString bytes = name.toUtf8String();
//
// Thread rules: one string object is used by one thread at a time; copies of
// one text may be used and destroyed on different threads.
#ifndef BASE_WSTRING_H
#define BASE_WSTRING_H

#include "base/text_storage.h"

#include <cstdint>
#include <iosfwd>

class NBXString;

class NBXWString {
public:
  NBXWString() = default;
  NBXWString(const wchar_t* text);
  // count must not be negative.
  NBXWString(const wchar_t* units, int32_t count);
  // The concatenation of two pieces.
  NBXWString(const wchar_t* first, int32_t firstCount, const wchar_t* second, int32_t secondCount);
  explicit NBXWString(wchar_t unit);
  // From the process default charset.
  explicit NBXWString(const NBXString& text);
  // From the given charset (an NBXCharset id), e.g. NBXCharset::kUtf8.
  NBXWString(const NBXString& text, uint32_t charset);

  // Text forms of values ("%d", decimal, "%lf"), as NBXString gives them.
  explicit NBXWString(int value);
  explicit NBXWString(int64_t value);
  explicit NBXWString(double value);

  void assign(const wchar_t* text);
  void assign(const wchar_t* units, int32_t count);
  // Converts from the given charset (an NBXCharset id; 0 is the default).
  void assign(const NBXString& text, uint32_t charset);
  void clear() { storage_.clear(); }

  int32_t length() const { return static_cast<int32_t>(storage_.size()); }
  bool isEmpty() const { return storage_.size() == 0; }
  const wchar_t* c_str() const { return storage_.data(); }
  // index within 0 to length() - 1.
  wchar_t charAt(int32_t index) const { return storage_.data()[index]; }

  // Sets the length, keeping the text up to it when keep is set, and returns
  // the units for writing (the only way to change them in place).
  wchar_t* resize(uint32_t length, bool keep) { return storage_.resize(length, keep); }
  // Shortens to length units when that is less than the length.
  void truncate(int32_t length);
  // Makes room for count units (when more than the length), keeping the text.
  void reserve(int32_t count);

  void append(wchar_t unit);
  void append(const wchar_t* text);
  // A count of 0 or less appends nothing.
  void append(const wchar_t* units, int32_t count);
  void append(const NBXWString& other);

  NBXString toString() const;          // process default charset
  NBXString toUtf8String() const;
  NBXString toNarrowString() const;    // US-ASCII
  NBXString toLatin1String() const;    // ISO-8859-1

  // Unit equality up to the terminator.
  bool operator==(const wchar_t* text) const;
  bool operator!=(const wchar_t* text) const { return !(*this == text); }

  // -1, 0 or 1 over the units, the shorter text first on a common prefix;
  // without case, lower-case letters are folded to capitals. A maxLength
  // other than 0 limits both texts first.
  int32_t compare(const NBXWString& other, bool caseSensitive = true, int32_t maxLength = 0) const;
  // True when other begins with this text.
  bool isPrefixOf(const NBXWString& other, bool caseSensitive = true) const;
  // The last occurrence at or before start (a negative start searches from
  // the end), -1 when none.
  int32_t lastIndexOf(wchar_t unit, int32_t start = -1) const;
  // Replaces every from by to.
  void replace(wchar_t from, wchar_t to);

  // A negative start shortens the count by as much and becomes 0; the range
  // is cut at the end.
  NBXWString substring(int32_t start, int32_t count) const;
  NBXWString left(int32_t count) const;
  NBXWString right(int32_t count) const;
  // Copies the length units, without a terminator.
  void getChars(wchar_t* destination) const;

  void trim();
  void trimRight();
  NBXWString toLowerCase() const;
  NBXWString toUpperCase() const;
  // True when every unit is white space (so for the empty text).
  bool isBlank() const;
  // True when a unit is of a right-to-left class (R, AL, RLO, RLE).
  bool containsRightToLeft() const;

  // --- Numbers ---
  void setInt(int value);
  void setInt64(int64_t value);
  void setDouble(double value);
  double toDouble() const;
  float toFloat() const;
  bool isNumber() const;
  bool isInteger() const;
  bool toBool() const;

  // --- Escapes and the quoted form ---
  // Backslash escapes for the backslash and the controls (and, with
  // escapeAboveAscii, \u for every unit above U+0080). unescape() resolves
  // them and gives the text back, except for zero units, which it drops.
  NBXWString escape(bool escapeAboveAscii) const;
  NBXWString unescape() const;
  // NBXString::readQuoted, then converted from the process default charset.
  std::istream& readQuoted(std::istream& in);

  // For tests of the sharing and growth rules: capacity of the buffer in
  // units, the terminator included (0 while inline), and the strings sharing it.
  uint32_t getCapacity() const { return storage_.getCapacity(); }
  int32_t getShareCount() const { return storage_.getShareCount(); }

private:
  NBXTextStorage<wchar_t, 10> storage_;
};

NBXWString operator+(const NBXWString& first, const NBXWString& second);
NBXWString operator+(const NBXWString& first, wchar_t second);

// Writes the text converted to the process default charset.
std::ostream& operator<<(std::ostream& out, const NBXWString& text);

#endif
