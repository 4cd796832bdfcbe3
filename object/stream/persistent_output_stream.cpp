#include "object/stream/persistent_output_stream.h"

#include "base/buffer.h"
#include "base/string.h"
#include "base/wstring.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_item.h"

#include <cstring>
#include <limits>
#include <memory>

using namespace NBXPersistentItem;

static_assert(sizeof(wchar_t) == 2, "UTF-16 code units are wchar_t");

namespace {

// Texts of up to this many code units are converted on the stack.
constexpr int32_t kStackUnits = 256;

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

}  // namespace

void NBXPersistentOutputStream::writeItemHeader(uint8_t type) {
  const uint8_t header[kHeaderSize] = {kMagic, type};
  write(header, kHeaderSize);
}

void NBXPersistentOutputStream::writeNumber(uint8_t type, uint64_t value, int size) {
  uint8_t item[kHeaderSize + 8] = {kMagic, type};
  putBigEndian(item + kHeaderSize, value, size);
  write(item, kHeaderSize + size);
}

void NBXPersistentOutputStream::writeInt8(char value) {
  writeNumber(kInt8, static_cast<uint8_t>(value), 1);
}

void NBXPersistentOutputStream::writeUInt8(unsigned char value) { writeNumber(kUInt8, value, 1); }

void NBXPersistentOutputStream::writeInt16(short value) {
  writeNumber(kInt16, static_cast<uint16_t>(value), 2);
}

void NBXPersistentOutputStream::writeUInt16(unsigned short value) {
  writeNumber(kUInt16, value, 2);
}

void NBXPersistentOutputStream::writeInt32(int value) {
  writeNumber(kInt32, static_cast<uint32_t>(value), 4);
}

void NBXPersistentOutputStream::writeUInt32(unsigned int value) { writeNumber(kUInt32, value, 4); }

void NBXPersistentOutputStream::writeInt64(int64_t value) {
  writeNumber(kInt64, static_cast<uint64_t>(value), 8);
}

void NBXPersistentOutputStream::writeUInt64(uint64_t value) { writeNumber(kUInt64, value, 8); }

void NBXPersistentOutputStream::writeFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  writeNumber(kFloat, bits, 4);
}

void NBXPersistentOutputStream::writeDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  writeNumber(kDouble, bits, 8);
}

void NBXPersistentOutputStream::writeUtf16Units(const wchar_t* units, int32_t count) {
  uint8_t stackBytes[2 * kStackUnits];
  std::unique_ptr<uint8_t[]> heapBytes;
  uint8_t* bytes = stackBytes;
  if (count > kStackUnits) {
    heapBytes.reset(new uint8_t[2 * static_cast<size_t>(count)]);
    bytes = heapBytes.get();
  }
  for (int32_t i = 0; i < count; ++i) putBigEndian(bytes + 2 * i, static_cast<uint16_t>(units[i]), 2);
  write(bytes, 2 * count);
}

void NBXPersistentOutputStream::writeUtf16Item(uint8_t type, const wchar_t* units, int32_t count) {
  uint8_t head[kHeaderSize + 4] = {kMagic, type};
  putBigEndian(head + kHeaderSize, static_cast<uint32_t>(count), 4);
  write(head, sizeof head);
  if (count > 0) writeUtf16Units(units, count);
}

void NBXPersistentOutputStream::writeUtf16Body(const NBXWString& text) {
  uint8_t count[4];
  putBigEndian(count, static_cast<uint32_t>(text.length()), 4);
  write(count, sizeof count);
  if (text.length() > 0) writeUtf16Units(text.c_str(), text.length());
}

void NBXPersistentOutputStream::writeString(const NBXString& text) {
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
  uint8_t head[kHeaderSize + 4] = {kMagic, kBinary};
  putBigEndian(head + kHeaderSize, static_cast<uint32_t>(length), 4);
  write(head, sizeof head);
  if (length > 0) write(data, length);
}

void NBXPersistentOutputStream::writeBinary(const NBXBuffer& buffer) {
  if (buffer.getSize() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    throw NBXPersistentWriteException();
  writeBinary(buffer.getData(), static_cast<int>(buffer.getSize()));
}

void NBXPersistentOutputStream::writeClassName(const NBXString& name) {
  if (name.isEmpty() || name.length() > std::numeric_limits<uint16_t>::max())
    throw NBXPersistentWriteException();
  uint8_t length[2];
  putBigEndian(length, static_cast<uint16_t>(name.length()), 2);
  write(length, sizeof length);
  write(name.c_str(), name.length());
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, bool value) {
  out.writeUInt8(value ? 1 : 0);
  return out;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, char value) {
  out.writeInt8(value);
  return out;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, int value) {
  out.writeInt32(value);
  return out;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, unsigned int value) {
  out.writeUInt32(value);
  return out;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, float value) {
  out.writeFloat(value);
  return out;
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
