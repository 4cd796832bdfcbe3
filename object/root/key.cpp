/*
 * Builds a key by escaping each part and passing the result to appendRaw, the one place that adds
 * bytes. The first 32 bytes lie in inline_, the rest in overflow_, and length_ counts both. Each
 * change of the bytes drops the cached hash or resets it to that of the empty key, and getHash
 * fills it again on demand. Comparisons look at length first, then hash, then bytes, and throw for
 * an invalid key on either side.
 */
#include "object/root/key.h"

#include "base/string.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <ostream>

namespace {

constexpr uint8_t kEscape = 0x9B;
constexpr uint8_t kSeparator = 0x9C;
constexpr uint8_t kOpen = 0x9D;
constexpr uint8_t kClose = 0x9E;

// Parts are escaped through a fixed buffer, this many input bytes at a time.
constexpr uint32_t kEscapeChunk = 500;

bool needsEscape(uint8_t byte) { return byte >= kEscape && byte <= kClose; }

bool isPrintable(uint8_t byte) { return byte >= 32 && byte <= 126; }

}  // namespace

// valid_ is set before append runs, because append refuses an invalid key and the default is
// invalid.
NBXKey::NBXKey(const NBXString& text) : valid_(true) { append(text.c_str(), text.length()); }

NBXKey::NBXKey(const char* text) : valid_(true) { assign(text); }

NBXKey::NBXKey(const NBXKey& other) : valid_(other.valid_) {
  // An invalid source leaves the new key without bytes, while assign from an invalid key keeps the
  // bytes the target had.
  if (other.valid_) assign(other);
}

NBXKey& NBXKey::operator=(const NBXKey& other) {
  if (this != &other) assign(other);
  return *this;
}

void NBXKey::appendRaw(const uint8_t* bytes, uint32_t count) {
  // The bytes are split at the inline boundary: with 30 bytes held and 5 coming, 2 go to inline_
  // and 3 to overflow_.
  const uint32_t inlineCount = length_ < kInlineSize ? std::min(count, kInlineSize - length_) : 0;
  // Past the 32nd byte inline_ + length_ points beyond the array.
  if (inlineCount > 0) std::memcpy(inline_ + length_, bytes, inlineCount);
  const uint32_t overflowCount = count - inlineCount;
  if (overflowCount > 0) {
    const size_t needed = overflow_.size() + overflowCount;
    // Reserves twice the need, so that a row of small appends does not reallocate each time: a
    // first overflow of 8 bytes reserves 16, and the next 8 fit.
    if (needed > overflow_.capacity()) overflow_.reserve(2 * needed);
    overflow_.insert(overflow_.end(), bytes + inlineCount, bytes + count);
  }
  length_ += count;
  hashKnown_ = false;
}

void NBXKey::appendEscaped(const uint8_t* data, uint32_t length) {
  // Twice the chunk, for the case that each byte needs an escape. A part of 1200 bytes passes
  // through in chunks of 500, 500 and 200.
  uint8_t escaped[2 * kEscapeChunk];
  for (uint32_t start = 0; start < length; start += kEscapeChunk) {
    const uint32_t end = std::min(length, start + kEscapeChunk);
    uint32_t count = 0;
    for (uint32_t i = start; i < end; ++i) {
      // The byte 9C becomes 9B 9C, so an unescaped 9C can only be a separator.
      if (needsEscape(data[i])) escaped[count++] = kEscape;
      escaped[count++] = data[i];
    }
    appendRaw(escaped, count);
  }
}

void NBXKey::append(const void* data, int length) {
  checkValid();
  if (length_ > 0) appendRaw(&kSeparator, 1);
  if (!data || length <= 0) return;
  appendEscaped(static_cast<const uint8_t*>(data), static_cast<uint32_t>(length));
}

void NBXKey::appendInt32(int value) { append(&value, sizeof value); }

void NBXKey::appendFloat(float value) { append(&value, sizeof value); }

void NBXKey::appendKey(const NBXKey& other) {
  if (this == &other) {
    // The bytes would move while they are appended.
    const NBXKey copy(other);
    appendKey(copy);
    return;
  }
  appendRaw(&kOpen, 1);
  other.checkValid();
  // The nested bytes are already escaped and separated, so they go in raw; escaping them again
  // would change them. The key I32 adds 9D 49 33 32 9E.
  appendRaw(other.inline_, std::min(other.length_, kInlineSize));
  if (!other.overflow_.empty()) appendRaw(other.overflow_.data(), other.overflow_.size());
  appendRaw(&kClose, 1);
}

void NBXKey::assign(const NBXKey& other) {
  if (!other.valid_) {
    valid_ = false;
    return;
  }
  if (this == &other) return;
  clear();
  appendRaw(other.inline_, std::min(other.length_, kInlineSize));
  if (!other.overflow_.empty()) appendRaw(other.overflow_.data(), other.overflow_.size());
}

void NBXKey::assign(const NBXString& text) {
  clear();
  append(text.c_str(), text.length());
}

void NBXKey::assign(const char* text) {
  clear();
  if (text) append(text, static_cast<int>(std::strlen(text)));
}

void NBXKey::assign(const wchar_t* text) {
  clear();
  if (text) append(text, static_cast<int>(std::wcslen(text) * sizeof(wchar_t)));
}

void NBXKey::clear() {
  overflow_.clear();
  length_ = 0;
  valid_ = true;
  // The hash of no bytes is 0, which is what the loop in getHash would give, so it counts as
  // known.
  hashKnown_ = true;
  hash_ = 0;
}

void NBXKey::checkValid() const {
  if (!valid_) throw NBXInvalidKeyException();
}

bool NBXKey::isEmpty() const {
  checkValid();
  return length_ == 0;
}

uint8_t NBXKey::byteAt(uint32_t index) const {
  return index < kInlineSize ? inline_[index] : overflow_[index - kInlineSize];
}

uint32_t NBXKey::getHash() const {
  checkValid();
  if (!hashKnown_) {
    uint32_t hash = 0;
    // For the bytes 49 33 32 the hash goes 73, 197, 444. Overflow bytes continue the same sum, so
    // the split does not affect the result.
    for (uint32_t i = 0; i < std::min(length_, kInlineSize); ++i) hash = hash * 2 + inline_[i];
    for (uint8_t byte : overflow_) hash = hash * 2 + byte;
    hash_ = hash;
    hashKnown_ = true;
  }
  return hash_;
}

int NBXKey::compareBytes(const NBXKey& other) const {
  int order = std::memcmp(inline_, other.inline_, std::min(length_, kInlineSize));
  // Equal lengths mean equally long overflows, so this reads within both; callers must compare the
  // lengths first.
  if (order == 0 && !overflow_.empty())
    order = std::memcmp(overflow_.data(), other.overflow_.data(), overflow_.size());
  return order;
}

bool NBXKey::operator==(const NBXKey& other) const {
  checkValid();
  other.checkValid();
  if (length_ != other.length_ || length_ == 0) return false;
  // Different hashes prove different bytes, but equal ones prove nothing: 01 00 and 00 02 both
  // hash to 2. A missing hash is not computed here, since that would walk all the bytes just as
  // the comparison does.
  if (hashKnown_ && other.hashKnown_ && hash_ != other.hash_) return false;
  return compareBytes(other) == 0;
}

bool NBXKey::operator<(const NBXKey& other) const {
  checkValid();
  other.checkValid();
  if (length_ != other.length_) return length_ < other.length_;
  if (length_ == 0) return false;
  // Both hashes, not only cached ones: an order that depended on which keys
  // happened to know their hash would not be an order.
  const uint32_t hash = getHash();
  const uint32_t otherHash = other.getHash();
  // This is not alphabetical order: BA (hash 197) comes before AD (198). AC also hashes to 197, so
  // there the bytes decide and AC precedes BA.
  if (hash != otherHash) return hash < otherHash;
  return compareBytes(other) < 0;
}

void NBXKey::print(std::ostream& out) const {
  if (!valid_) {
    out << "-INVALIDKEY-";
    return;
  }
  if (length_ == 0) {
    out << "[<EMPTY>]";
    return;
  }
  static const char kHex[] = "0123456789ABCDEF";
  out << '[';
  bool afterPrintable = false;
  for (uint32_t i = 0; i < length_; ++i) {
    const uint8_t byte = byteAt(i);
    if (isPrintable(byte)) {
      out << static_cast<char>(byte);
      afterPrintable = true;
      continue;
    }
    // A text part's terminator after its text prints nothing.
    if (byte != 0 || !afterPrintable) out << kHex[byte >> 4] << kHex[byte & 0xF];
    // Cleared after a skipped zero too, so only the first zero after a printable byte is dropped:
    // 41 00 00 00 prints as A0000.
    afterPrintable = false;
  }
  out << ']';
}

std::ostream& operator<<(std::ostream& out, const NBXKey& key) {
  key.print(out);
  return out;
}

void NBXInvalidKeyException::print(std::ostream& out) const { out << "Key is not valid"; }
