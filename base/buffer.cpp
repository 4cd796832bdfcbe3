#include "base/buffer.h"

#include "base/atomic.h"
#include "base/exception.h"
#include "base/string.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <vector>

// The shared storage: this header and then capacity bytes, in one
// allocation, so that a buffer of bytes costs one block from the heap.
struct NBXBuffer::Block {
  NBXAtomic count{1};
  // A writable pointer into the bytes is in the hands of the buffer's user:
  // the block must not be shared, or a write through that pointer would
  // change every copy. Bytes that move go to a new block, which is not lent.
  bool lent = false;
  uint64_t size = 0;
  uint64_t capacity = 0;

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }

  // A block of size bytes (not initialised) and room for capacity.
  static Block* create(uint64_t size, uint64_t capacity);
  static void destroy(Block* block);
};

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kBase64Standard[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64UrlSafe[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Room beyond what the address space can hold is memory that cannot be had.
constexpr uint64_t kMaxCapacity = uint64_t(std::numeric_limits<ptrdiff_t>::max()) / 2;

// Range failures carry 32-bit values; sizes beyond that show as the largest.
int32_t rangeValue(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

void refuseNegative(int32_t value, const char* what) {
  if (value < 0) throw NBXIllegalArgumentException(what);
}

// The room an unshared block grows to when appends need more: half as much
// again at least, so that a buffer built by appends is copied a logarithmic
// number of times.
uint64_t grownCapacity(uint64_t need, uint64_t old) {
  const uint64_t grown = std::max<uint64_t>(old + old / 2, 16);
  return std::max(need, std::min(grown, kMaxCapacity));
}

}  // namespace

NBXBuffer::Block* NBXBuffer::Block::create(uint64_t size, uint64_t capacity) {
  if (capacity > kMaxCapacity) throw std::bad_alloc();
  Block* block = new (::operator new(sizeof(Block) + capacity)) Block;
  block->size = size;
  block->capacity = capacity;
  return block;
}

void NBXBuffer::Block::destroy(Block* block) {
  block->~Block();
  ::operator delete(block);
}

NBXBuffer::NBXBuffer() : block_(nullptr) {}

NBXBuffer::NBXBuffer(const NBXString& text)
    : NBXBuffer(text.c_str(), static_cast<int32_t>(text.length())) {}

NBXBuffer::NBXBuffer(const void* data, int32_t length) : NBXBuffer() { assign(data, length); }

NBXBuffer::NBXBuffer(uint64_t size) : NBXBuffer() { resize(size); }

NBXBuffer::NBXBuffer(const NBXBuffer& other) : block_(other.block_) {
  if (!block_) return;
  if (block_->lent) {
    block_ = Block::create(other.block_->size, other.block_->size);
    std::memcpy(block_->bytes(), other.block_->bytes(), block_->size);
  } else {
    block_->count.increment();
  }
}

NBXBuffer& NBXBuffer::operator=(const NBXBuffer& other) {
  if (this != &other) {
    NBXBuffer copy(other);
    std::swap(block_, copy.block_);
  }
  return *this;
}

NBXBuffer& NBXBuffer::operator=(NBXBuffer&& other) noexcept {
  if (this != &other) {
    release();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

NBXBuffer::~NBXBuffer() { release(); }

void NBXBuffer::release() {
  // A count of 1 is this buffer alone: no other thread can reach the block
  // to change it, so it goes without the atomic decrement.
  if (block_ && (block_->count.get() == 1 || block_->count.decrementAndTest()))
    Block::destroy(block_);
  block_ = nullptr;
}

bool NBXBuffer::isShared() const { return block_ && block_->count.get() > 1; }

void NBXBuffer::makeRoom(uint64_t capacity, bool amortised) {
  const bool own = block_ && !isShared();
  if (own && block_->capacity >= capacity) return;
  const uint64_t kept = block_ ? std::min(block_->size, capacity) : 0;
  Block* room = Block::create(kept, own && amortised ? grownCapacity(capacity, block_->capacity) : capacity);
  if (kept > 0) std::memcpy(room->bytes(), block_->bytes(), kept);
  release();
  block_ = room;
}

void NBXBuffer::detach(bool keep) {
  if (!block_) return;
  if (!keep) {
    if (isShared()) release();
    else block_->size = 0;
    return;
  }
  makeRoom(block_->size, false);
}

uint64_t NBXBuffer::getSize() const { return block_ ? block_->size : 0; }

const uint8_t* NBXBuffer::getData() const { return isEmpty() ? nullptr : block_->bytes(); }

uint8_t* NBXBuffer::getWritableData() {
  if (isEmpty()) return nullptr;
  detach(true);
  block_->lent = true;
  return block_->bytes();
}

void NBXBuffer::checkIndex(int32_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= getSize())
    throw NBXRangeException(index, 0, rangeValue(getSize()));
}

uint8_t& NBXBuffer::writableByte(int32_t index) {
  checkIndex(index);
  detach(true);
  return block_->bytes()[index];
}

uint8_t& NBXBuffer::at(int32_t index) {
  uint8_t& byte = writableByte(index);
  block_->lent = true;
  return byte;
}

uint8_t NBXBuffer::at(int32_t index) const {
  checkIndex(index);
  return block_->bytes()[index];
}

void NBXBuffer::setByte(int32_t index, uint8_t byte) { writableByte(index) = byte; }

bool NBXBuffer::holds(const void* data) const {
  std::less<const void*> before;
  return !isEmpty() && !before(data, block_->bytes()) &&
         before(data, block_->bytes() + block_->size);
}

void NBXBuffer::insertBytes(uint64_t position, const void* data, int32_t length) {
  refuseNegative(length, "negative length");
  if (length == 0) return;
  const uint8_t* source = static_cast<const uint8_t*>(data);
  // Bytes of this very buffer move or vanish below; copy them first.
  std::vector<uint8_t> ownBytes;
  if (holds(source)) {
    ownBytes.assign(source, source + length);
    source = ownBytes.data();
  }
  const uint64_t size = getSize();
  makeRoom(size + static_cast<uint64_t>(length), true);
  uint8_t* bytes = block_->bytes();
  std::memmove(bytes + position + length, bytes + position, size - position);
  std::memcpy(bytes + position, source, static_cast<size_t>(length));
  block_->size = size + static_cast<uint64_t>(length);
}

void NBXBuffer::append(uint8_t byte) { insertBytes(getSize(), &byte, 1); }

void NBXBuffer::append(const void* data, int32_t length) { insertBytes(getSize(), data, length); }

NBXBuffer& NBXBuffer::operator<<(uint8_t byte) {
  append(byte);
  return *this;
}

void NBXBuffer::appendBuffer(const NBXBuffer& other) {
  // Shares the block for the duration, so appending a buffer to itself works.
  const NBXBuffer source(other);
  const uint64_t size = source.getSize();
  if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  append(source.getData(), static_cast<int32_t>(size));
}

void NBXBuffer::insert(int32_t index, const void* data, int32_t length) {
  refuseNegative(length, "negative length");
  if (index < 0 || static_cast<uint64_t>(index) > getSize())
    throw NBXRangeException(index, 0, rangeValue(getSize()));
  insertBytes(index, data, length);
}

void NBXBuffer::erase(int32_t index, int32_t count) {
  refuseNegative(count, "negative count");
  if (count == 0) return;
  checkIndex(index);
  const int64_t end = static_cast<int64_t>(index) + count;
  if (static_cast<uint64_t>(end) > getSize())
    throw NBXRangeException(rangeValue(end), 0, rangeValue(getSize()));
  detach(true);
  uint8_t* bytes = block_->bytes();
  std::memmove(bytes + index, bytes + end, block_->size - static_cast<uint64_t>(end));
  block_->size -= static_cast<uint64_t>(count);
}

void NBXBuffer::assign(const void* data, int32_t length) {
  refuseNegative(length, "negative length");
  const uint64_t size = static_cast<uint64_t>(length);
  // In place only where no lent pointer or copy can see it and the source
  // is not these very bytes; else into a new block, built before the old
  // one goes.
  if (block_ && !isShared() && !block_->lent && block_->capacity >= size && !holds(data)) {
    if (size > 0) std::memcpy(block_->bytes(), data, size);
    block_->size = size;
    return;
  }
  Block* copy = size > 0 ? Block::create(size, size) : nullptr;
  if (copy) std::memcpy(copy->bytes(), data, size);
  release();
  block_ = copy;
}

void NBXBuffer::resize(uint64_t size) {
  const uint64_t old = getSize();
  if (size == 0 || size == old) {
    detach(size > 0);
    return;
  }
  makeRoom(size, false);
  if (size > old) std::memset(block_->bytes() + old, 0, size - old);
  block_->size = size;
}

uint8_t* NBXBuffer::resizeToFill(uint64_t size) {
  resize(size);
  return size > 0 ? block_->bytes() : nullptr;
}

void NBXBuffer::reserve(uint64_t capacity) {
  if (capacity == 0 && !block_) return;
  makeRoom(std::max(capacity, getSize()), false);
}

void NBXBuffer::clearBytes() {
  if (isEmpty()) return;
  if (!isShared()) {
    std::memset(block_->bytes(), 0, block_->size);
    return;
  }
  Block* zeros = Block::create(block_->size, block_->size);
  std::memset(zeros->bytes(), 0, zeros->size);
  release();
  block_ = zeros;
}

uint64_t NBXBuffer::copyOut(void* destination, uint64_t n) const {
  const uint64_t count = std::min(n, getSize());
  if (count > 0) std::memcpy(destination, block_->bytes(), count);
  return count;
}

bool NBXBuffer::operator==(const NBXBuffer& other) const {
  if (block_ == other.block_) return true;
  return getSize() == other.getSize() &&
         (isEmpty() || std::memcmp(block_->bytes(), other.block_->bytes(), getSize()) == 0);
}

void NBXBuffer::print(std::ostream& out) const {
  const uint8_t* bytes = getData();
  out << '[';
  for (uint64_t i = 0; i < getSize(); ++i) {
    if (i > 0 && i % 4 == 0) out << ' ';
    out << kHexDigits[bytes[i] >> 4] << kHexDigits[bytes[i] & 0xF];
  }
  out << ']';
}

NBXString NBXBuffer::toBase64(bool urlSafe) const {
  const char* alphabet = urlSafe ? kBase64UrlSafe : kBase64Standard;
  const uint8_t* bytes = getData();
  const uint64_t size = getSize();
  const uint64_t textLength = (size + 2) / 3 * 4;
  if (textLength > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  NBXString text;
  char* chars = text.resize(static_cast<uint32_t>(textLength), false);
  for (uint64_t i = 0; i < size; i += 3) {
    const uint64_t taken = std::min<uint64_t>(3, size - i);
    uint32_t group = bytes[i] << 16;
    if (taken > 1) group |= bytes[i + 1] << 8;
    if (taken > 2) group |= bytes[i + 2];
    for (uint64_t c = 0; c < 4; ++c)
      *chars++ = c <= taken ? alphabet[(group >> (18 - 6 * c)) & 0x3F] : '=';
  }
  return text;
}

NBXBuffer NBXBuffer::fromBase64(const NBXString& text) {
  NBXBuffer decoded;
  // Three bytes for every four characters, and at most two for a last group.
  uint8_t* bytes = decoded.resizeToFill(static_cast<uint64_t>(text.length()) / 4 * 3 + 2);
  uint64_t size = 0;
  uint32_t group = 0;
  int values = 0;
  for (int32_t i = 0; i < text.length(); ++i) {
    const int value = base64Value(static_cast<uint8_t>(text.c_str()[i]));
    if (value < 0) break;  // "=" and every foreign character end the text
    group = group << 6 | static_cast<uint32_t>(value);
    if (++values == 4) {
      bytes[size++] = static_cast<uint8_t>(group >> 16);
      bytes[size++] = static_cast<uint8_t>(group >> 8);
      bytes[size++] = static_cast<uint8_t>(group);
      group = 0;
      values = 0;
    }
  }
  // Two values carry one byte, three carry two; a lone value carries none.
  if (values >= 2) {
    group <<= 6 * (4 - values);
    bytes[size++] = static_cast<uint8_t>(group >> 16);
    if (values == 3) bytes[size++] = static_cast<uint8_t>(group >> 8);
  }
  decoded.resize(size);
  return decoded;
}

bool NBXBuffer::isBase64Char(uint8_t c) { return base64Value(c) >= 0; }

int NBXBuffer::base64Value(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
