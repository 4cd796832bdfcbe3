// NBXKey: a byte-string key built from parts, so that a tuple of values can
// stand as one key in maps and comparisons (every attribute gives its value
// as a key).
//
// Parts are separated by 0x9C; inside a part each byte from 0x9B to 0x9E is
// preceded by the escape 0x9B, so distinct sequences of parts give distinct
// bytes; a nested key stands between 0x9D and 0x9E:
//
//   NBXKey key("I32");     // 49 33 32
//   key.appendInt32(5);    // 49 33 32 9C 05 00 00 00, printed [I329C05000000]
//
// A default-constructed key is invalid, and most operations refuse it with
// NBXInvalidKeyException until it is cleared or assigned. Keys of up to 32
// bytes need no heap memory. The order (shorter first, then by hash, then by
// bytes) is a strict weak ordering whatever hashes were computed before, so
// keys work in ordered containers; note that two empty keys are not equal,
// though neither is before the other.
//
// A key is a value: one thread at a time; the cached hash makes even const
// operations writers.
#ifndef OBJECT_ROOT_KEY_H
#define OBJECT_ROOT_KEY_H

#include "base/exception.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class NBXString;

class NBXKey {
public:
  // Invalid and empty.
  NBXKey() = default;
  // Valid, holding one part: the string's bytes.
  explicit NBXKey(const NBXString& text);
  // Valid, holding one part: the bytes up to the terminator; null gives the
  // empty valid key.
  explicit NBXKey(const char* text);
  NBXKey(const NBXKey& other);
  NBXKey& operator=(const NBXKey& other);

  // Appends one part (nothing for an empty part of an empty key, only the
  // separator for an empty part of another key). A negative length counts
  // as 0.
  void append(const void* data, int length);
  // The 4 bytes as they lie in memory.
  void appendInt32(int value);
  void appendFloat(float value);
  // 0x9D, the other key's bytes unchanged and 0x9E, without a separator; an
  // invalid other key raises after the 0x9D. An invalid key takes the bytes
  // and stays invalid.
  void appendKey(const NBXKey& other);

  // An invalid source makes this key invalid; else its bytes unchanged.
  void assign(const NBXKey& other);
  // One part: the string's bytes; the bytes up to the terminator (none for
  // null); the UTF-16 units up to the terminator, 2 bytes each as they lie
  // in memory.
  void assign(const NBXString& text);
  void assign(const char* text);
  void assign(const wchar_t* text);

  // Valid and empty; the heap memory is kept.
  void clear();
  // Invalid; the bytes stay.
  void invalidate() { valid_ = false; }
  bool isValid() const { return valid_; }
  void checkValid() const;
  bool isEmpty() const;
  // h = h * 2 + b over the bytes, modulo 2^32; cached until the bytes change.
  uint32_t getHash() const;
  uint32_t getLength() const { return length_; }
  // The byte at index, 0 to getLength() - 1.
  uint8_t byteAt(uint32_t index) const;

  // Same bytes; never true for two empty keys.
  bool operator==(const NBXKey& other) const;
  bool operator!=(const NBXKey& other) const { return !(*this == other); }
  bool operator<(const NBXKey& other) const;

  // "[" the bytes, printable ones as themselves and others as two upper-case
  // hex digits (a 0 right after a printable byte prints nothing), "]";
  // "[<EMPTY>]" for the empty key, "-INVALIDKEY-" for an invalid one.
  void print(std::ostream& out) const;

  static constexpr uint32_t kInlineSize = 32;

private:
  void appendRaw(const uint8_t* bytes, uint32_t count);
  void appendEscaped(const uint8_t* data, uint32_t length);
  // -1, 0 or 1 over the bytes of two keys of the same length.
  int compareBytes(const NBXKey& other) const;

  uint8_t inline_[kInlineSize] = {};
  std::vector<uint8_t> overflow_;  // the bytes beyond the 32nd
  uint32_t length_ = 0;
  bool valid_ = false;
  mutable bool hashKnown_ = true;
  mutable uint32_t hash_ = 0;
};

std::ostream& operator<<(std::ostream& out, const NBXKey& key);

class NBXInvalidKeyException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

#endif
