// The item codec of the persistent object streams: item headers, type codes
// and the big-endian byte order of every number on the wire.
//
// An item is the magic byte 0xDA, a type code and the type's payload:
//
//   int32 1     DA 05 00 00 00 01
//   "abc"       DA 0B 00 00 00 03 00 61 00 62 00 63
//   null object DA 0C 00 00 00 00
//
// Plain constants and functions; any thread.
#ifndef OBJECT_STREAM_PERSISTENT_ITEM_H
#define OBJECT_STREAM_PERSISTENT_ITEM_H

#include <cstdint>

namespace NBXPersistentItem {

constexpr uint8_t kMagic = 0xDA;
constexpr int kHeaderSize = 2;

enum Type : uint8_t {
  kInt8 = 1,
  kUInt8 = 2,
  kInt16 = 3,
  kUInt16 = 4,
  kInt32 = 5,
  kUInt32 = 6,
  kInt64 = 7,
  kUInt64 = 8,
  kFloat = 9,
  kDouble = 10,
  kString = 11,
  kObject = 12,
  kBinary = 13,
  kWString = 14,
  kObjectBody = 15,
};

// Object references: null, a new object (class name and body follow), or
// else the number of an object completed earlier in the stream.
constexpr uint32_t kNullReference = 0;
constexpr uint32_t kNewObject = 0xFFFFFFFF;

inline void putBigEndian(uint8_t* out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) {
    out[i] = static_cast<uint8_t>(value);
    value >>= 8;
  }
}

inline uint64_t getBigEndian(const uint8_t* in, int size) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | in[i];
  return value;
}

}  // namespace NBXPersistentItem

#endif
