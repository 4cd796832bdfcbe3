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
#include <string>
#include <vector>

struct NBXBuffer::Block {
  Block() = default;
  explicit Block(const std::vector<uint8_t>& source) : bytes(source) {}
  explicit Block(size_t zeros) : bytes(zeros) {}

  // A writable pointer into bytes is still in the hands of the buffer's
  // user: the block must not be shared, or a write through that pointer
  // would change every copy.
  bool isLent() const { return lent != nullptr && lent == bytes.data(); }

  std::vector<uint8_t> bytes;
  NBXAtomic count{1};
  // The data pointer last handed out for writing; stale once the bytes move.
  const uint8_t* lent = nullptr;
};

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kBase64Standard[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64UrlSafe[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Range failures carry 32-bit values; sizes beyond that show as the largest.
int32_t rangeValue(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

void refuseNegative(int32_t value, const char* what) {
  if (value < 0) throw NBXIllegalArgumentException(what);
}

size_t checkedSize(uint64_t size) {
  if (size > std::vector<uint8_t>().max_size()) throw std::bad_alloc();
  return static_cast<size_t>(size);
}

bool pointsInto(const std::vector<uint8_t>& bytes, const uint8_t* p) {
  std::less<const uint8_t*> before;
  return !bytes.empty() && !before(p, bytes.data()) && before(p, bytes.data() + bytes.size());
}

}  // namespace

NBXBuffer::NBXBuffer() : block_(new Block) {}

NBXBuffer::NBXBuffer(const NBXString& text)
    : NBXBuffer(text.c_str(), static_cast<int32_t>(text.length())) {}

// Once the delegated constructor is done, a failure below runs the
// destructor, which releases the block.
NBXBuffer::NBXBuffer(const void* data, int32_t length) : NBXBuffer() { append(data, length); }

NBXBuffer::NBXBuffer(uint64_t size) : NBXBuffer() { resize(size); }

NBXBuffer::NBXBuffer(const NBXBuffer& other)
    : block_(other.block_->isLent() ? new Block(other.block_->bytes) : other.block_) {
  if (block_ == other.block_) block_->count.increment();
}

NBXBuffer& NBXBuffer::operator=(const NBXBuffer& other) {
  if (this != &other) {
    NBXBuffer copy(other);
    std::swap(block_, copy.block_);
  }
  return *this;
}

NBXBuffer::~NBXBuffer() { release(); }

void NBXBuffer::release() {
  if (block_->count.decrementAndTest()) delete block_;
}

void NBXBuffer::detach(bool keep) {
  if (block_->count.get() < 2) {
    if (!keep) block_->bytes.clear();
    return;
  }
  Block* own = keep ? new Block(block_->bytes) : new Block;
  release();
  block_ = own;
}

uint64_t NBXBuffer::getSize() const { return block_->bytes.size(); }

const uint8_t* NBXBuffer::getData() const { return isEmpty() ? nullptr : block_->bytes.data(); }

uint8_t* NBXBuffer::getWritableData() {
  if (isEmpty()) return nullptr;
  detach(true);
  block_->lent = block_->bytes.data();
  return block_->bytes.data();
}

void NBXBuffer::checkIndex(int32_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= getSize())
    throw NBXRangeException(index, 0, rangeValue(getSize()));
}

uint8_t& NBXBuffer::writableByte(int32_t index) {
  checkIndex(index);
  detach(true);
  return block_->bytes[index];
}

uint8_t& NBXBuffer::at(int32_t index) {
  uint8_t& byte = writableByte(index);
  block_->lent = block_->bytes.data();
  return byte;
}

uint8_t NBXBuffer::at(int32_t index) const {
  checkIndex(index);
  return block_->bytes[index];
}

void NBXBuffer::setByte(int32_t index, uint8_t byte) { writableByte(index) = byte; }

void NBXBuffer::insertBytes(uint64_t position, const void* data, int32_t length) {
  refuseNegative(length, "negative length");
  if (length == 0) return;
  const uint8_t* source = static_cast<const uint8_t*>(data);
  // Bytes of this very buffer move or vanish below; copy them first.
  std::vector<uint8_t> ownBytes;
  if (pointsInto(block_->bytes, source)) {
    ownBytes.assign(source, source + length);
    source = ownBytes.data();
  }
  detach(true);
  std::vector<uint8_t>& bytes = block_->bytes;
  bytes.insert(bytes.begin() + position, source, source + length);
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
  std::vector<uint8_t>& bytes = block_->bytes;
  bytes.erase(bytes.begin() + index, bytes.begin() + end);
}

void NBXBuffer::assign(const void* data, int32_t length) {
  refuseNegative(length, "negative length");
  const uint8_t* source = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> bytes(source, source + length);
  detach(false);
  block_->bytes.swap(bytes);
}

void NBXBuffer::resize(uint64_t size) {
  const size_t wanted = checkedSize(size);
  detach(true);
  block_->bytes.resize(wanted);
}

void NBXBuffer::reserve(uint64_t capacity) {
  const size_t wanted = checkedSize(capacity);
  detach(true);
  block_->bytes.reserve(wanted);
}

void NBXBuffer::clearBytes() {
  if (block_->count.get() < 2) {
    std::fill(block_->bytes.begin(), block_->bytes.end(), 0);
    return;
  }
  Block* zeros = new Block(block_->bytes.size());
  release();
  block_ = zeros;
}

uint64_t NBXBuffer::copyOut(void* destination, uint64_t n) const {
  const uint64_t count = std::min(n, getSize());
  if (count > 0) std::memcpy(destination, block_->bytes.data(), count);
  return count;
}

bool NBXBuffer::operator==(const NBXBuffer& other) const {
  return block_ == other.block_ || block_->bytes == other.block_->bytes;
}

void NBXBuffer::print(std::ostream& out) const {
  const std::vector<uint8_t>& bytes = block_->bytes;
  out << '[';
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 4 == 0) out << ' ';
    out << kHexDigits[bytes[i] >> 4] << kHexDigits[bytes[i] & 0xF];
  }
  out << ']';
}

NBXString NBXBuffer::toBase64(bool urlSafe) const {
  const char* alphabet = urlSafe ? kBase64UrlSafe : kBase64Standard;
  const std::vector<uint8_t>& bytes = block_->bytes;
  const uint64_t textLength = (bytes.size() + 2) / 3 * 4;
  if (textLength > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  std::string text;
  text.reserve(textLength);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t taken = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = bytes[i] << 16;
    if (taken > 1) group |= bytes[i + 1] << 8;
    if (taken > 2) group |= bytes[i + 2];
    for (size_t c = 0; c < 4; ++c)
      text += c <= taken ? alphabet[(group >> (18 - 6 * c)) & 0x3F] : '=';
  }
  return NBXString(text.data(), static_cast<int32_t>(text.size()));
}

NBXBuffer NBXBuffer::fromBase64(const NBXString& text) {
  NBXBuffer decoded;
  decoded.reserve(text.length() / 4 * 3 + 2);
  std::vector<uint8_t>& bytes = decoded.block_->bytes;
  uint32_t group = 0;
  int values = 0;
  for (int32_t i = 0; i < text.length(); ++i) {
    const int value = base64Value(static_cast<uint8_t>(text.c_str()[i]));
    if (value < 0) break;  // "=" and every foreign character end the text
    group = group << 6 | static_cast<uint32_t>(value);
    if (++values == 4) {
      bytes.push_back(static_cast<uint8_t>(group >> 16));
      bytes.push_back(static_cast<uint8_t>(group >> 8));
      bytes.push_back(static_cast<uint8_t>(group));
      group = 0;
      values = 0;
    }
  }
  // Two values carry one byte, three carry two; a lone value carries none.
  if (values >= 2) {
    group <<= 6 * (4 - values);
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (values == 3) bytes.push_back(static_cast<uint8_t>(group >> 8));
  }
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
