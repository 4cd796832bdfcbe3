// NBXString: the 8-bit text of the system (names, addresses, messages and
// every text on the wire). A value type: copies share one counted buffer and
// texts of up to 19 bytes live inside the object (see base/text_storage.h for
// the sharing and growth rules).
//
// The length is authoritative: the bytes may hold a NUL, although operations
// that compare or take C strings stop at the first one. Every C-string
// argument must be a NUL-terminated text (a null pointer throws
// NBXNullPointerException). Case conversion and toAscii() go through
// NBXWString in the process default charset.
//
//   NBXString name("Root");
//   name.append('/');
//   NBXString copy = name;            // shares the buffer
//   copy.append("Title");             // copy detaches, name stays "Root/"
//
// Thread rules: one string object is used by one thread at a time; copies of
// one text may be used and destroyed on different threads.
//
// Members in other files: string_escape.cpp (escapes and the quoted form),
// string_format.cpp (value to text), string_number.cpp (text to number); each
// serves NBXWString as well.
#ifndef BASE_STRING_H
#define BASE_STRING_H

#include "base/text_storage.h"

#include <cstdint>
#include <iosfwd>

class NBXString {
public:
  NBXString() = default;
  NBXString(const char* text);
  // length must not be negative.
  NBXString(const char* chars, int32_t length);
  // The concatenation of two pieces.
  NBXString(const char* first, int32_t firstLength, const char* second, int32_t secondLength);

  // Text forms of values: "true"/"false", "%d", decimal, "%f", "%lf".
  explicit NBXString(bool value);
  explicit NBXString(int value);
  explicit NBXString(int64_t value);
  explicit NBXString(uint64_t value);
  explicit NBXString(float value);
  explicit NBXString(double value);

  void assign(const char* text);
  void assign(const char* chars, int32_t length);
  void clear() { storage_.clear(); }

  int32_t length() const { return static_cast<int32_t>(storage_.size()); }
  bool isEmpty() const { return storage_.size() == 0; }
  const char* c_str() const { return storage_.data(); }
  // index within 0 to length() - 1.
  char charAt(int32_t index) const { return storage_.data()[index]; }

  // Sets the length, keeping the text up to it when keep is set, and returns
  // the characters for writing (the only way to change them in place).
  char* resize(uint32_t length, bool keep) { return storage_.resize(length, keep); }
  // Shortens to length bytes when that is less than the length.
  void truncate(int32_t length);

  void append(char c);
  void append(const char* text);
  // A length of 0 or less appends nothing.
  void append(const char* chars, int32_t length);
  void append(const NBXString& other);

  // Byte equality, up to the first NUL.
  bool operator==(const char* text) const;
  bool operator==(const NBXString& other) const { return compare(other) == 0; }
  bool operator!=(const char* text) const { return !(*this == text); }
  bool operator!=(const NBXString& other) const { return !(*this == other); }

  // Case sensitive: -1, 0 or 1 by unsigned bytes up to the first NUL.
  // Without case: the sign of _stricmp.
  int32_t compare(const NBXString& other, bool caseSensitive = true) const;
  // True when other begins with this text.
  bool isPrefixOf(const NBXString& other, bool caseSensitive = true) const;
  // -1 when c does not occur at or after start (or start is out of range).
  int32_t indexOf(char c, int32_t start = 0) const;

  NBXString left(int32_t count) const;
  // A negative start shortens the count by as much and becomes 0; the range
  // is cut at the end.
  NBXString mid(int32_t start, int32_t count) const;
  NBXString right(int32_t count) const;

  // White space: space, \t, \n, \v, \f and \r.
  static bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void trim();
  void trimRight();

  void toLowerCase();
  void toUpperCase();
  // Replaces the text by its US-ASCII form: diacritics go, Cyrillic is
  // transliterated.
  void toAscii();

  // h = h * 8 + c * 3 over the signed bytes, in unsigned 32-bit arithmetic;
  // the hash of every string-keyed table, with compare() as its equality.
  uint32_t getHashValue() const;

  // --- Formatting (printf style; the text is cut at 19,999 characters) ---
  // The pattern is a literal of the caller, never a text from outside (pass
  // such a text as an argument of "%s"). Formats are those of the Windows C
  // runtime, and the compiler checks the arguments against them.
  __attribute__((format(ms_printf, 1, 2))) static NBXString format(const char* pattern, ...);
  // Replaces the text; returns the new length.
  __attribute__((format(ms_printf, 2, 3))) int32_t sprintf(const char* pattern, ...);
  void setInt(int value);
  void setInt64(int64_t value);
  void setUInt64(uint64_t value);
  void setFloat(float value);
  void setDouble(double value);

  // --- Parsing (never fails: text without a number gives 0) ---
  int toInt() const;
  int64_t toInt64() const;
  uint64_t toUInt64() const;
  double toDouble() const;
  float toFloat() const;
  // A decimal parser of its own; end, when given, receives the first byte
  // not consumed.
  static double parseDouble(const char* text, const char** end = nullptr);
  bool isInteger() const;
  bool isNumber() const;
  bool isBool() const;
  bool toBool() const;

  // --- Escapes and the quoted form ---
  // The text between double quotes, with backslash escapes: \0 \b \t \n \r
  // \" \\, and \xHH for the other bytes below 32.
  std::ostream& writeQuoted(std::ostream& out) const;
  // Skips to the next double quote and reads the text up to the closing one
  // (or up to a line feed) into this string, resolving the writer's escapes;
  // other escapes give the letter alone. At the end of the stream before the
  // text ends, the string stays as it was.
  std::istream& readQuoted(std::istream& in);
  // Resolves \0 \\ \b \f \n \r \t in place; other escapes stay as they
  // are, a lone backslash at the end goes.
  void unescape();

  // For tests of the sharing and growth rules: capacity of the buffer, the
  // terminator included (0 while inline), and the strings sharing it.
  uint32_t getCapacity() const { return storage_.getCapacity(); }
  int32_t getShareCount() const { return storage_.getShareCount(); }

private:
  NBXTextStorage<char, 20> storage_;
};

NBXString operator+(const NBXString& first, const NBXString& second);
NBXString operator+(const NBXString& first, const char* second);
NBXString operator+(const char* first, const NBXString& second);

// Writes the characters up to the first NUL.
std::ostream& operator<<(std::ostream& out, const NBXString& text);

#endif
