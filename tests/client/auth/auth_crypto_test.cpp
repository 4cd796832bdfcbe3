/*
 * Compares the hash and the block cipher used for authentication with known results of SHA-1 and
 * AES-128. Blocks are written as hexadecimal text and converted on the way in, and results are
 * compared as lowercase text.
 */
#include "client/auth/auth_cipher.h"
#include "client/auth/auth_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QVAuthBlock blockOf(const std::string& hex) {
  // Takes two digits for each byte and ignores further ones. Text that ends before the last byte
  // makes the conversion throw.
  QVAuthBlock block;
  for (size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  }
  return block;
}

std::string hexOf(const QVAuthBlock& block) {
  // The hex function takes a 20-byte digest, so the 16-byte block is padded with zeros and the 8
  // digits of padding are cut off again.
  QVAuthDigest padded{};
  for (size_t i = 0; i < block.size(); ++i) padded[i] = block[i];
  return QVAuthHashHex(padded).substr(0, 32);
}

std::string digestOf(const std::string& message) {
  return QVAuthHashHex(QVAuthHash(message.data(), message.size()));
}

TEST(AuthHash, ReproducesTheStandardsExamples) {
  EXPECT_EQ(digestOf("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(digestOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // A million bytes are exactly 15625 blocks of 64, so this covers a long run of blocks.
  EXPECT_EQ(digestOf(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(AuthHash, PadsEveryTailLength) {
  // 55 bytes leave room for the length in the last block, 56 do not; 0 and
  // 64 have no tail at all.
  EXPECT_EQ(digestOf(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(digestOf(std::string(20, '\0')), "6768033e216468247bd031a0a2d9876d79818f8f");
  // The padding needs at least 9 bytes, one marker and an 8-byte length: 55 + 9 fills one block of
  // 64, while 56 + 9 runs into a second.
  EXPECT_EQ(digestOf(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  EXPECT_EQ(digestOf(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
  EXPECT_EQ(digestOf(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(AuthCipher, ReproducesTheStandardsExamples) {
  // The data block comes first and the key second. Both have the same type, so the compiler would
  // not notice a swap.
  EXPECT_EQ(hexOf(QVAuthCipher(blockOf("00112233445566778899aabbccddeeff"),
                               blockOf("000102030405060708090a0b0c0d0e0f"))),
            "69c4e0d86a7b0430d8cdb78070b4c55a");
  EXPECT_EQ(hexOf(QVAuthCipher(blockOf("3243f6a8885a308d313198a2e0370734"),
                               blockOf("2b7e151628aed2a6abf7158809cf4f3c"))),
            "3925841d02dc09fbdc118597196a0b32");
}

}  // namespace
