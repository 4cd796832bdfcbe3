#include "base/text_storage.h"

#include "base/exception.h"

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Lengths beyond the limit cannot be indexed; treat them like memory that
// cannot be had.
uint32_t checkedLength(uint64_t length, uint32_t maxLength) {
  if (length > maxLength) throw std::bad_alloc();
  return static_cast<uint32_t>(length);
}

// The capacity an unshared buffer of capacity old grows to when it must hold
// need characters: at least half as much again, so that a text built by
// appends is copied a logarithmic number of times, rounded up to the next
// multiple of 32 above; never beyond limit, which need does not exceed.
uint64_t grownCapacity(uint64_t need, uint64_t old, uint64_t limit) {
  return std::min((std::max(need, old + old / 2) | 31) + 1, limit);
}

}  // namespace

template <class Char, uint32_t kInlineUnits>
typename NBXTextStorage<Char, kInlineUnits>::Buffer* NBXTextStorage<Char, kInlineUnits>::allocate(
    uint64_t capacity) {
  static_assert(sizeof(Buffer) == 16, "the characters follow a 16-byte header");
  void* block = std::malloc(sizeof(Buffer) + capacity * sizeof(Char));
  if (!block) throw std::bad_alloc();
  Buffer* buffer = static_cast<Buffer*>(block);
  buffer->capacity = static_cast<uint32_t>(capacity);
  new (&buffer->count) NBXAtomic(1);
  buffer->releaseBlock = &std::free;
  return buffer;
}

template <class Char, uint32_t kInlineUnits>
uint32_t NBXTextStorage<Char, kInlineUnits>::lengthOf(const Char* text) {
  if (!text) throw NBXNullPointerException("text");
  return checkedLength(std::char_traits<Char>::length(text), kMaxLength);
}

template <class Char, uint32_t kInlineUnits>
uint32_t NBXTextStorage<Char, kInlineUnits>::countOf(int32_t count) {
  if (count < 0) throw NBXIllegalArgumentException("negative length");
  return static_cast<uint32_t>(count);
}

template <class Char, uint32_t kInlineUnits>
NBXTextStorage<Char, kInlineUnits>::NBXTextStorage(const Char* chars, uint32_t count)
    : NBXTextStorage(chars, count, nullptr, 0) {}

template <class Char, uint32_t kInlineUnits>
NBXTextStorage<Char, kInlineUnits>::NBXTextStorage(const Char* first, uint32_t firstCount,
                                                   const Char* second, uint32_t secondCount)
    : NBXTextStorage() {
  uint32_t length = checkedLength(uint64_t(firstCount) + secondCount, kMaxLength);
  Char* chars = inline_;
  if (length + 1 > kInlineUnits) {
    buffer_ = allocate(length + 1);
    chars = buffer_->chars();
  }
  if (firstCount) std::memcpy(chars, first, firstCount * sizeof(Char));
  if (secondCount) std::memcpy(chars + firstCount, second, secondCount * sizeof(Char));
  chars[length] = 0;
  length_ = length;
}

template <class Char, uint32_t kInlineUnits>
NBXTextStorage<Char, kInlineUnits>::NBXTextStorage(const NBXTextStorage& other)
    : buffer_(other.buffer_), length_(other.length_) {
  if (buffer_) {
    buffer_->count.increment();
  } else {
    std::memcpy(inline_, other.inline_, sizeof(inline_));
  }
}

template <class Char, uint32_t kInlineUnits>
NBXTextStorage<Char, kInlineUnits>& NBXTextStorage<Char, kInlineUnits>::operator=(
    const NBXTextStorage& other) {
  if (this != &other) {
    release();
    buffer_ = other.buffer_;
    length_ = other.length_;
    if (buffer_) {
      buffer_->count.increment();
    } else {
      std::memcpy(inline_, other.inline_, sizeof(inline_));
    }
  }
  return *this;
}

template <class Char, uint32_t kInlineUnits>
void NBXTextStorage<Char, kInlineUnits>::release() {
  // A count of 1 is this string alone: no other thread can reach the buffer
  // to change it, so it goes without the atomic decrement.
  if (buffer_ && (buffer_->count.get() == 1 || buffer_->count.decrementAndTest()))
    buffer_->releaseBlock(buffer_);
  buffer_ = nullptr;
}

template <class Char, uint32_t kInlineUnits>
void NBXTextStorage<Char, kInlineUnits>::swap(NBXTextStorage& other) {
  std::swap(buffer_, other.buffer_);
  std::swap(length_, other.length_);
  std::swap(inline_, other.inline_);
}

template <class Char, uint32_t kInlineUnits>
bool NBXTextStorage<Char, kInlineUnits>::contains(const Char* chars) const {
  const Char* own = data();
  return !std::less<const Char*>()(chars, own) && std::less<const Char*>()(chars, own + length_ + 1);
}

template <class Char, uint32_t kInlineUnits>
void NBXTextStorage<Char, kInlineUnits>::assign(const Char* chars, uint32_t count) {
  // Built aside first: the source may be our own characters, and a failed
  // allocation must leave the old text in place.
  NBXTextStorage replacement(chars, count);
  swap(replacement);
}

template <class Char, uint32_t kInlineUnits>
void NBXTextStorage<Char, kInlineUnits>::clear() {
  release();
  length_ = 0;
  inline_[0] = 0;
}

template <class Char, uint32_t kInlineUnits>
Char* NBXTextStorage<Char, kInlineUnits>::resize(uint32_t count, bool keep) {
  uint32_t length = checkedLength(count, kMaxLength);
  uint64_t need = uint64_t(length) + 1;
  uint32_t kept = std::min(length, length_) + 1;
  if (buffer_ && buffer_->count.get() < 2) {
    if (need > buffer_->capacity) {
      Buffer* grown = allocate(grownCapacity(need, buffer_->capacity, uint64_t(kMaxLength) + 1));
      if (keep) std::memcpy(grown->chars(), buffer_->chars(), kept * sizeof(Char));
      release();
      buffer_ = grown;
    }
  } else if (buffer_) {
    if (need <= kInlineUnits) {
      if (keep) std::memcpy(inline_, buffer_->chars(), kept * sizeof(Char));
      release();
    } else {
      Buffer* own = allocate(need);
      if (keep) std::memcpy(own->chars(), buffer_->chars(), kept * sizeof(Char));
      release();
      buffer_ = own;
    }
  } else if (need > kInlineUnits) {
    Buffer* own = allocate(need);
    if (keep) std::memcpy(own->chars(), inline_, kept * sizeof(Char));
    buffer_ = own;
  }
  length_ = length;
  Char* chars = buffer_ ? buffer_->chars() : inline_;
  chars[length] = 0;
  return chars;
}

template <class Char, uint32_t kInlineUnits>
void NBXTextStorage<Char, kInlineUnits>::append(const Char* chars, uint32_t count) {
  if (count == 0) return;
  uint32_t oldLength = length_;
  // Our own characters move when resize() reallocates; find them again by offset.
  bool own = contains(chars);
  uint32_t offset = own ? static_cast<uint32_t>(chars - data()) : 0;
  Char* target = resize(checkedLength(uint64_t(oldLength) + count, kMaxLength), true);
  std::memmove(target + oldLength, own ? target + offset : chars, count * sizeof(Char));
}

template class NBXTextStorage<char, 20>;
template class NBXTextStorage<wchar_t, 10>;

static_assert(sizeof(NBXTextStorage<char, 20>) == 32, "pointer, length, 20 inline bytes");
static_assert(sizeof(NBXTextStorage<wchar_t, 10>) == 32, "pointer, length, 10 inline units");
