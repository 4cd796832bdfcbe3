// Byte sequences as vectors, for comparisons: the bytes of a buffer or a
// key, a buffer made of bytes, and bytes as hex text.
//
//   EXPECT_EQ(bytesOf(key), (Bytes{0x49, 0x33, 0x32}));
//   EXPECT_EQ(hexOf(bytesOf(body)), "DA 0F DA 02 01");
#ifndef TESTS_SUPPORT_BYTES_H
#define TESTS_SUPPORT_BYTES_H

#include "base/buffer.h"
#include "object/root/key.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const NBXBuffer& buffer) {
  return Bytes(buffer.getData(), buffer.getData() + buffer.getSize());
}

// All of the key's bytes, those its printed form hides included.
inline Bytes bytesOf(const NBXKey& key) {
  Bytes bytes;
  for (uint32_t i = 0; i < key.getLength(); ++i) bytes.push_back(key.byteAt(i));
  return bytes;
}

inline NBXBuffer bufferOf(const Bytes& bytes) {
  return NBXBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Two upper-case hex digits a byte, one space between two: "DA 0F 00".
inline std::string hexOf(const Bytes& bytes) {
  std::string text;
  char byte[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", bytes[i]);
    text += byte;
  }
  return text;
}

#endif
