/*
 * Turns big-endian typed items into numbers, strings, binary data and class names. An item reader
 * checks the header first, then any length, then takes the payload. Where the window holds enough
 * bytes, the fast paths decode straight from it and advance windowNext_; otherwise the bytes come
 * through the virtual read. Both ways share one position, so a fast path must consume nothing
 * before it falls back to the slow one. Mismatches and bad lengths end in fail, which throws.
 */
#include "object/stream/persistent_input_stream.h"

#include "base/buffer.h"
#include "base/string.h"
#include "base/wstring.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_item.h"

#include <cstring>

using namespace NBXPersistentItem;

// Units are read as 2 * count raw bytes straight into wchar_t arrays, which fits only when wchar_t
// is two bytes wide.
static_assert(sizeof(wchar_t) == 2, "UTF-16 code units are wchar_t");

namespace {

constexpr int32_t kStackUnits = 256;

void swapUnitsFromBigEndian(wchar_t* units, int32_t count) {
  // The bytes are those of the units being rewritten. Each step reads both bytes of a unit before
  // storing over them, so converting in place works: bytes 00 41 become the unit 0x0041.
  auto* bytes = reinterpret_cast<const uint8_t*>(units);
  for (int32_t i = 0; i < count; ++i)
    units[i] = static_cast<wchar_t>(getBigEndian(bytes + 2 * i, 2));
}

// The text of units when every unit is one that every default charset maps
// to the byte of the same value; false when the charset has to decide.
bool asciiText(const wchar_t* units, int32_t count, NBXString& text) {
  for (int32_t i = 0; i < count; ++i)
    if (units[i] == 0 || units[i] >= 0x80) return false;
  // Reached only after every unit passed, so text is untouched when the answer is false.
  char* chars = text.resize(static_cast<uint32_t>(count), false);
  for (int32_t i = 0; i < count; ++i) chars[i] = static_cast<char>(units[i]);
  return true;
}

}  // namespace

void NBXPersistentInputStream::fail(const char* detail) {
  throw NBXPersistentReadException2(NBXString(detail));
}

void NBXPersistentInputStream::fail(const NBXString& detail) {
  throw NBXPersistentReadException2(detail);
}

int NBXPersistentInputStream::readItemHeaderSlowly() {
  uint8_t header[kHeaderSize];
  // The inline reader consumed nothing before coming here, so this starts again at the first
  // header byte.
  read(header, kHeaderSize);
  if (header[0] != kMagic) fail("Header expected");
  return header[1];
}

void NBXPersistentInputStream::expectItemHeaderSlowly(int type) {
  // Reading the header anew tells a missing header, which fails inside readItemHeader, from a
  // wrong type, which is reported below with both codes.
  const int found = readItemHeader();
  if (found != type)
    fail(NBXString::format("Bad header type (got=0x%x, exp=0x%x)", found, type));
}

int NBXPersistentInputStream::peekType() {
  if (windowEnd_ - windowNext_ >= kHeaderSize)
    return windowNext_[0] == kMagic ? windowNext_[1] : 0;
  // Reads the two bytes raw, so that the position is back where it was
  // whatever they hold.
  try {
    uint8_t header[kHeaderSize];
    read(header, kHeaderSize);
    read(nullptr, -kHeaderSize);
    return header[0] == kMagic ? header[1] : 0;
  } catch (...) {
    // With fewer than two bytes left, read throws without moving, and the answer is 0 like for any
    // other missing header.
    return 0;
  }
}

uint64_t NBXPersistentInputStream::readPayload(int size) {
  if (windowEnd_ - windowNext_ >= size) {
    const uint64_t value = getBigEndian(windowNext_, size);
    windowNext_ += size;
    return value;
  }
  uint8_t payload[8];
  read(payload, size);
  return getBigEndian(payload, size);
}

uint64_t NBXPersistentInputStream::readNumber(int type, int size) {
  expectItemHeader(type);
  return readPayload(size);
}

int32_t NBXPersistentInputStream::readUnitCount(int unitSize) {
  // The four bytes are taken as signed, so 0xFFFFFFFF becomes -1 and counts as an empty text.
  const auto count = static_cast<int32_t>(readPayload(4));
  if (count <= 0) return 0;
  // The product is formed in 64 bits so that a huge count cannot overflow past the check, and
  // callers resize only afterwards. With 10 bytes left, 6 units of 2 bytes need 12 and fail.
  if (static_cast<int64_t>(count) * unitSize > getRemaining()) fail("Incorrect data length");
  return count;
}

void NBXPersistentInputStream::readUtf16Body(NBXWString& text) {
  if (windowEnd_ - windowNext_ >= 4) {
    const auto count = static_cast<int32_t>(getBigEndian(windowNext_, 4));
    // A negative count, or one reaching past the window, leaves windowNext_ where it was;
    // readUnitCount below then reads the same four bytes again and decides.
    if (count >= 0 && 2 * int64_t(count) <= windowEnd_ - windowNext_ - 4) {
      wchar_t* units = text.resize(static_cast<uint32_t>(count), false);
      const uint8_t* bytes = windowNext_ + 4;
      for (int32_t i = 0; i < count; ++i)
        units[i] = static_cast<wchar_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
      windowNext_ = bytes + 2 * count;
      return;
    }
  }
  const int32_t count = readUnitCount(2);
  wchar_t* units = text.resize(static_cast<uint32_t>(count), false);
  if (count > 0) {
    read(units, 2 * count);
    swapUnitsFromBigEndian(units, count);
  }
}

NBXWString NBXPersistentInputStream::readUtf16Body() {
  NBXWString text;
  readUtf16Body(text);
  return text;
}

static void expectStringHeader(NBXPersistentInputStream& in) {
  const int found = in.readItemHeader();
  // Both string types carry the same UTF-16 body, so readString and readWString each accept
  // either.
  if (found != kString && found != kWString)
    NBXPersistentInputStream::fail(NBXString::format("Bad header type (got=0x%x, exp=string)", found));
}

NBXWString NBXPersistentInputStream::readWString() {
  NBXWString text;
  readWString(text);
  return text;
}

void NBXPersistentInputStream::readWString(NBXWString& text) {
  expectStringHeader(*this);
  readUtf16Body(text);
}

NBXString NBXPersistentInputStream::readString() {
  NBXString text;
  readString(text);
  return text;
}

bool NBXPersistentInputStream::takePlainString(NBXString& text) {
  const int64_t available = windowEnd_ - windowNext_;
  if (available < kHeaderSize + 4 || windowNext_[0] != kMagic ||
      (windowNext_[1] != kString && windowNext_[1] != kWString))
    return false;
  const auto count = static_cast<int32_t>(getBigEndian(windowNext_ + kHeaderSize, 4));
  if (count < 0 || 2 * int64_t(count) > available - kHeaderSize - 4) return false;
  const uint8_t* units = windowNext_ + kHeaderSize + 4;
  char* chars = text.resize(static_cast<uint32_t>(count), false);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t low = units[2 * i + 1];
    // text may already be resized and partly filled here, but windowNext_ has not moved, so
    // readString can start over from the header and overwrite it.
    if (units[2 * i] != 0 || low == 0 || low >= 0x80) return false;
    chars[i] = static_cast<char>(low);
  }
  windowNext_ = units + 2 * count;
  return true;
}

void NBXPersistentInputStream::readString(NBXString& text) {
  if (takePlainString(text)) return;
  expectStringHeader(*this);
  const int32_t count = readUnitCount(2);
  // Short texts pass through the stack and need an NBXWString only when some unit is 0 or at least
  // 0x80. A count of 0 passes asciiText and leaves text empty. Longer texts are read straight into
  // a wide string and converted from there.
  if (count <= kStackUnits) {
    wchar_t units[kStackUnits];
    read(units, 2 * count);
    swapUnitsFromBigEndian(units, count);
    if (!asciiText(units, count, text)) text = NBXWString(units, count).toString();
  } else {
    NBXWString wide;
    wchar_t* units = wide.resize(static_cast<uint32_t>(count), false);
    read(units, 2 * count);
    swapUnitsFromBigEndian(units, count);
    text = wide.toString();
  }
}

void NBXPersistentInputStream::readBinary(NBXBuffer& buffer) {
  expectItemHeader(kBinary);
  const auto length = static_cast<int32_t>(readPayload(4));
  // Unlike the count of a string, a negative length is an error here, not an empty value.
  if (length < 0) fail("Bad binary length");
  if (length <= windowEnd_ - windowNext_) {
    buffer.assign(windowNext_, length);
    windowNext_ += length;
    return;
  }
  // Must come before resizeToFill, so that a length larger than the payload reserves no memory.
  if (length > getRemaining()) fail("Incorrect data length");
  // Filled here and now: later copies of the buffer share its bytes.
  uint8_t* bytes = buffer.resizeToFill(static_cast<uint64_t>(length));
  if (length > 0) read(bytes, length);
}

void NBXPersistentInputStream::readBinaryExact(void* destination, int size) {
  expectItemHeader(kBinary);
  const auto length = static_cast<int32_t>(readPayload(4));
  if (length < 0) fail("Bad binary length");
  // destination has room for size bytes only, so the length from the payload has to match before
  // anything is copied.
  if (length != size) fail("Length of binary data doesn't match");
  if (length > 0) read(destination, length);
}

void NBXPersistentInputStream::readClassName(NBXString& name) {
  // Two bytes give 0 to 65535, so the cast cannot turn negative and 0 is the only length to refuse
  // outright.
  const auto length = static_cast<int32_t>(readPayload(2));
  if (length == 0) fail("Bad object type name");
  if (length > getRemaining()) fail("Incorrect data length");
  read(name.resize(static_cast<uint32_t>(length), false), length);
}

NBXString NBXPersistentInputStream::readClassName() {
  NBXString name;
  readClassName(name);
  return name;
}

NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXString& text) {
  in.readString(text);
  return in;
}

NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXWString& text) {
  in.readWString(text);
  return in;
}

NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXBuffer& buffer) {
  in.readBinary(buffer);
  return in;
}
