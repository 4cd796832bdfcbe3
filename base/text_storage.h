// The representation shared by NBXString (bytes) and NBXWString (UTF-16
// units): a length and either a few characters inside the object or a
// reference-counted heap buffer that copies share.
//
// A text is kept inline while it and its terminator fit the inline storage;
// a longer text gets a buffer of exactly length + 1 characters. A buffer with
// more than one user is never written: every change goes through resize(),
// which first makes this string the only user of its characters. An unshared
// buffer that has to grow is replaced by one of at least 1.5 times its
// capacity and at least the need, rounded up to the next multiple of 32
// above, so that repeated appends are amortised: capacity 21 grows to 32,
// 32 to 64, 64 to 96, 96 to 160.
//
// Every allocation happens before anything is released, so a failed one
// (std::bad_alloc) leaves the string as it was. Lengths are limited to what a
// signed 32-bit index reaches; a longer result is an allocation failure.
//
// Thread rules: the buffer's count is atomic, so copies of one text may live
// and die on different threads; one string object is used by one thread at a
// time.
#ifndef BASE_TEXT_STORAGE_H
#define BASE_TEXT_STORAGE_H

#include "base/atomic.h"

#include <cstdint>

template <class Char, uint32_t kInlineUnits>
class NBXTextStorage {
public:
  // The longest text a string can hold.
  static constexpr uint32_t kMaxLength = INT32_MAX;

  NBXTextStorage() : buffer_(nullptr), length_(0), inline_{} {}
  NBXTextStorage(const Char* chars, uint32_t count);
  // The concatenation of two pieces.
  NBXTextStorage(const Char* first, uint32_t firstCount, const Char* second, uint32_t secondCount);
  NBXTextStorage(const NBXTextStorage& other);
  ~NBXTextStorage() { release(); }

  NBXTextStorage& operator=(const NBXTextStorage& other);

  // Replaces the text; chars may point into this string's own characters.
  void assign(const Char* chars, uint32_t count);
  // Sets the length to count and returns the characters for writing; with
  // keep, the old text is kept up to the new length. See the file comment.
  Char* resize(uint32_t count, bool keep);
  // chars may point into this string's own characters.
  void append(const Char* chars, uint32_t count);
  void clear();

  // The length of a C string (NBXNullPointerException for null).
  static uint32_t lengthOf(const Char* text);
  // A caller's count (NBXIllegalArgumentException when negative).
  static uint32_t countOf(int32_t count);

  uint32_t size() const { return length_; }
  const Char* data() const { return buffer_ ? buffer_->chars() : inline_; }

  // Room for characters, the terminator included, or 0 while inline.
  uint32_t getCapacity() const { return buffer_ ? buffer_->capacity : 0; }
  // Strings sharing the buffer, or 0 while inline.
  int32_t getShareCount() const { return buffer_ ? buffer_->count.get() : 0; }

private:
  // The heap block: this header, then capacity characters.
  struct Buffer {
    uint32_t capacity;
    NBXAtomic count;
    void (*releaseBlock)(void*);

    Char* chars() { return reinterpret_cast<Char*>(this + 1); }
  };

  static Buffer* allocate(uint64_t capacity);
  void release();
  void swap(NBXTextStorage& other);
  bool contains(const Char* chars) const;

  Buffer* buffer_;
  uint32_t length_;
  Char inline_[kInlineUnits];
};

extern template class NBXTextStorage<char, 20>;
extern template class NBXTextStorage<wchar_t, 10>;

#endif
