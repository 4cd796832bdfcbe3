/*
 * Turns strings, binary blocks and class names into big-endian wire bytes, and holds the slower
 * path for the small items that the header writes inline. Each writer tries to put its bytes
 * straight into the window between windowNext_ and windowEnd_, and hands them to the virtual write
 * when they do not fit. The room is tested anew for each piece, because write may set another
 * window; a header can therefore land in the window while its payload goes through write. A count
 * goes out before the units or bytes it counts.
 */
#include "object/stream/persistent_output_stream.h"

#include "base/buffer.h"
#include "base/string.h"
#include "base/wstring.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_item.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace NBXPersistentItem;

// Units are cast to uint16_t on their way out, so a wider wchar_t would lose its upper bits.
static_assert(sizeof(wchar_t) == 2, "UTF-16 code units are wchar_t");

namespace {

// Units converted at a time, on the stack.
constexpr int32_t kStackUnits = 256;
// The largest item put in one piece: a header and a 64-bit number.
constexpr int kMaxSmallItem = kHeaderSize + 8;

// The units of an 8-bit text that every default charset maps to themselves,
// or -1 when a byte needs the charset (or the text is long).
int32_t asciiUnits(const NBXString& text, wchar_t* units) {
  const int32_t length = text.length();
  if (length > kStackUnits) return -1;
  const char* bytes = text.c_str();
  for (int32_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x80) return -1;
    units[i] = static_cast<wchar_t>(byte);
  }
  return length;
}

// Widens count bytes below 0x80 to big-endian UTF-16 units at out, four at
// a time where it can; false, with out partly written, at the first byte of
// 0x80 or above.
bool widenPlainBytes(const uint8_t* bytes, int32_t count, uint8_t* out) {
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t four;
    std::memcpy(&four, bytes + i, 4);
    // The mask picks the top bit of each of the four bytes, so one test covers them all.
    if (four & 0x80808080u) return false;
    // Byte k moves to bits 16k + 8, the low byte of big-endian unit k.
    uint64_t spread = four;
    // This relies on a little-endian load and store. For "abcd", four is 0x64636261; this step
    // gives 0x0000646300006261, the next 0x0064006300620061, and the shift 0x6400630062006100,
    // stored as 00 61 00 62 00 63 00 64.
    spread = (spread | spread << 16) & 0x0000FFFF0000FFFFull;
    spread = (spread | spread << 8) & 0x00FF00FF00FF00FFull;
    spread <<= 8;
    std::memcpy(out + 2 * i, &spread, 8);
  }
  for (; i < count; ++i) {
    if (bytes[i] >= 0x80) return false;
    out[2 * i] = 0;
    out[2 * i + 1] = bytes[i];
  }
  return true;
}

void putHead(uint8_t* out, uint8_t type, uint32_t count) {
  out[0] = kMagic;
  out[1] = type;
  putBigEndian(out + kHeaderSize, count, 4);
}

}  // namespace

// The count must not exceed kMaxSmallItem, the size of the stack item used when the window is
// short. The largest caller, a 64-bit number, needs exactly 2 + 8 = 10 bytes.
template <class Compose>
void NBXPersistentOutputStream::put(int count, const Compose& compose) {
  if (windowEnd_ - windowNext_ >= count) {
    compose(windowNext_);
    windowNext_ += count;
    return;
  }
  uint8_t item[kMaxSmallItem];
  compose(item);
  write(item, count);
}

void NBXPersistentOutputStream::writeItemHeaderSlowly(uint8_t type) {
  const uint8_t header[kHeaderSize] = {kMagic, type};
  write(header, kHeaderSize);
}

void NBXPersistentOutputStream::writeNumber(uint8_t type, uint64_t value, int size) {
  put(kHeaderSize + size, [=](uint8_t* out) {
    out[0] = kMagic;
    out[1] = type;
    putBigEndian(out + kHeaderSize, value, size);
  });
}

void NBXPersistentOutputStream::writeUtf16Units(const wchar_t* units, int32_t count) {
  uint8_t* out = windowNext_;  // a local: see writeItemHeader
  // The product is taken in 64 bits because 2 * count no longer fits an int32_t from 2^30 units
  // on.
  if (windowEnd_ - out >= 2 * int64_t(count)) {
    for (int32_t i = 0; i < count; ++i) putBigEndian(out + 2 * i, static_cast<uint16_t>(units[i]), 2);
    windowNext_ = out + 2 * count;
    return;
  }
  // Long texts go out a stack buffer at a time.
  uint8_t bytes[2 * kStackUnits];
  // With 600 units the chunks are 256, 256 and 88. The local out is not used here, as each write
  // may move the window.
  for (int32_t done = 0; done < count;) {
    const int32_t chunk = std::min(count - done, kStackUnits);
    for (int32_t i = 0; i < chunk; ++i)
      putBigEndian(bytes + 2 * i, static_cast<uint16_t>(units[done + i]), 2);
    write(bytes, 2 * chunk);
    done += chunk;
  }
}

void NBXPersistentOutputStream::writeUtf16Item(uint8_t type, const wchar_t* units, int32_t count) {
  put(kHeaderSize + 4, [=](uint8_t* out) { putHead(out, type, static_cast<uint32_t>(count)); });
  if (count > 0) writeUtf16Units(units, count);
}

void NBXPersistentOutputStream::writeUtf16Body(const NBXWString& text) {
  put(4, [&](uint8_t* out) { putBigEndian(out, static_cast<uint32_t>(text.length()), 4); });
  if (text.length() > 0) writeUtf16Units(text.c_str(), text.length());
}

bool NBXPersistentOutputStream::putPlainString(const NBXString& text) {
  const int32_t length = text.length();
  // The whole item must fit: "abc" needs 2 + 4 + 2 * 3 = 12 bytes.
  if (windowEnd_ - windowNext_ < kHeaderSize + 4 + 2 * int64_t(length)) return false;
  uint8_t* units = windowNext_ + kHeaderSize + 4;
  // The units go in ahead of the header while windowNext_ stays put, so a text that fails halfway
  // leaves only bytes that the next item overwrites.
  if (!widenPlainBytes(reinterpret_cast<const uint8_t*>(text.c_str()), length, units))
    return false;
  putHead(windowNext_, kString, static_cast<uint32_t>(length));
  windowNext_ = units + 2 * length;
  return true;
}

void NBXPersistentOutputStream::writeString(const NBXString& text) {
  // Three ways, cheapest first: widen into the window; widen on the stack, for a plain text of at
  // most 256 bytes that the window cannot hold; or convert through NBXWString. The last may yield
  // a different number of units than the text has bytes, so the count is taken from the converted
  // text.
  if (putPlainString(text)) return;
  wchar_t units[kStackUnits];
  const int32_t count = asciiUnits(text, units);
  if (count >= 0) {
    writeUtf16Item(kString, units, count);
  } else {
    const NBXWString wide(text);
    writeUtf16Item(kString, wide.c_str(), wide.length());
  }
}

void NBXPersistentOutputStream::writeString(const NBXWString& text) {
  writeUtf16Item(kString, text.c_str(), text.length());
}

void NBXPersistentOutputStream::writeWString(const NBXWString& text) {
  writeUtf16Item(kWString, text.c_str(), text.length());
}

void NBXPersistentOutputStream::writeBinary(const void* data, int length) {
  put(kHeaderSize + 4, [=](uint8_t* out) { putHead(out, kBinary, static_cast<uint32_t>(length)); });
  if (length <= 0) return;
  if (windowEnd_ - windowNext_ >= length) {
    std::memcpy(windowNext_, data, static_cast<size_t>(length));
    windowNext_ += length;
  } else {
    write(data, length);
  }
}

void NBXPersistentOutputStream::writeBinary(const NBXBuffer& buffer) {
  // Tested before the cast to int, and before the first byte goes out.
  if (buffer.getSize() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    throw NBXPersistentWriteException();
  writeBinary(buffer.getData(), static_cast<int>(buffer.getSize()));
}

void NBXPersistentOutputStream::writeClassName(const NBXString& name) {
  // The length travels in 16 bits, and takeClassName on the reading side does not look up a name
  // of length 0.
  if (name.isEmpty() || name.length() > std::numeric_limits<uint16_t>::max())
    throw NBXPersistentWriteException();
  const int length = name.length();
  uint8_t* out = windowNext_;  // a local: see writeItemHeader
  if (windowEnd_ - out >= 2 + length) {
    putBigEndian(out, static_cast<uint16_t>(length), 2);
    std::memcpy(out + 2, name.c_str(), static_cast<size_t>(length));
    windowNext_ = out + 2 + length;
    return;
  }
  put(2, [=](uint8_t* out) { putBigEndian(out, static_cast<uint16_t>(length), 2); });
  write(name.c_str(), length);
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXString& text) {
  out.writeString(text);
  return out;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXWString& text) {
  out.writeWString(text);
  return out;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXBuffer& buffer) {
  out.writeBinary(buffer);
  return out;
}
