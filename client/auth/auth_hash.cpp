#include "client/auth/auth_hash.h"

namespace {

constexpr size_t kBlockSize = 64;

uint32_t rotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

uint32_t bigEndianWord(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// One 64-byte block into the running hash: the 80-word schedule and the four
// rounds of twenty steps, each round with its own function and constant.
void compress(uint32_t hash[5], const uint8_t* block) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = bigEndianWord(block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = rotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    uint32_t temp = rotateLeft(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = rotateLeft(b, 30);
    b = a;
    a = temp;
  }
  hash[0] += a;
  hash[1] += b;
  hash[2] += c;
  hash[3] += d;
  hash[4] += e;
}

}  // namespace

QVAuthDigest QVAuthHash(const void* bytes, size_t length) {
  uint32_t hash[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  const auto* message = static_cast<const uint8_t*>(bytes);

  size_t whole = length - length % kBlockSize;
  for (size_t offset = 0; offset < whole; offset += kBlockSize) compress(hash, message + offset);

  // The tail, the 1 bit, zero bits, and the length in bits as a 64-bit
  // big-endian number: one block, or two when the tail leaves no room.
  uint8_t tail[2 * kBlockSize] = {};
  size_t rest = length - whole;
  for (size_t i = 0; i < rest; ++i) tail[i] = message[whole + i];
  tail[rest] = 0x80;
  size_t tailSize = rest + 1 + 8 <= kBlockSize ? kBlockSize : 2 * kBlockSize;
  uint64_t bits = static_cast<uint64_t>(length) * 8;
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  for (size_t offset = 0; offset < tailSize; offset += kBlockSize) compress(hash, tail + offset);

  QVAuthDigest digest;
  for (int i = 0; i < 20; ++i) digest[i] = static_cast<uint8_t>(hash[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

std::string QVAuthHashHex(const QVAuthDigest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}
