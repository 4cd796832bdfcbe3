/*
 * Pins down the bytes an NBXKey stores and what follows from them: escaping, printing, hash,
 * equality and order. Most tests build a key from raw bytes with keyOf, then compare either its
 * stored bytes or its printed text. A default-constructed key is invalid, which differs from a
 * valid key without bytes.
 */
#include "object/root/key.h"

#include "base/string.h"

#include "tests/support/bytes.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

NBXKey keyOf(const std::vector<uint8_t>& part) {
  // Starts from a valid empty key, since append throws on an invalid one. The first part gets no
  // separator, so the result holds just the escaped bytes.
  NBXKey key("");
  key.append(part.data(), static_cast<int>(part.size()));
  return key;
}

TEST(KeyTest, PartsAreSeparatedAndPrintedReadably) {
  NBXKey key("I32");
  EXPECT_EQ(printed(key), "[I32]");
  key.appendInt32(5);
  // The 0x9C separates the parts, and the number follows as four bytes, lowest first.
  EXPECT_EQ(bytesOf(key), (std::vector<uint8_t>{0x49, 0x33, 0x32, 0x9C, 5, 0, 0, 0}));
  EXPECT_EQ(printed(key), "[I329C05000000]");
}

TEST(KeyTest, PrintSkipsOneZeroAfterPrintableBytes) {
  // The zero right after the A is dropped; the second one follows no printable byte and prints as
  // 00.
  EXPECT_EQ(printed(keyOf({0x41, 0, 0})), "[A00]");
  EXPECT_EQ(printed(keyOf({0x41, 0, 0x42, 0})), "[AB]");
  EXPECT_EQ(printed(NBXKey("")), "[<EMPTY>]");
  EXPECT_EQ(printed(NBXKey()), "-INVALIDKEY-");
}

TEST(KeyTest, SpecialBytesAreEscapedInsideParts) {
  // Only 0x9B to 0x9E get a 0x9B in front; the neighbours 0x9A and 0x9F stay single.
  EXPECT_EQ(bytesOf(keyOf({0x9B, 0x9C, 0x9D, 0x9E, 0x9A, 0x9F})),
            (std::vector<uint8_t>{0x9B, 0x9B, 0x9B, 0x9C, 0x9B, 0x9D, 0x9B, 0x9E, 0x9A, 0x9F}));
}

TEST(KeyTest, LongPartsAreEscapedWhole) {
  // Crosses the 500-byte escape chunks and the 32 inline bytes.
  std::vector<uint8_t> part(1203);
  // Puts a 0x9C at each seventh index, so escapes fall at varying distances from the chunk
  // borders.
  for (size_t i = 0; i < part.size(); ++i) part[i] = static_cast<uint8_t>(i % 7 == 0 ? 0x9C : i);
  std::vector<uint8_t> expected;
  for (uint8_t byte : part) {
    if (byte >= 0x9B && byte <= 0x9E) expected.push_back(0x9B);
    expected.push_back(byte);
  }
  EXPECT_EQ(bytesOf(keyOf(part)), expected);
}

TEST(KeyTest, EmptyParts) {
  NBXKey key("I32");
  // A null pointer adds no bytes whatever the length says, but the separator is still written.
  key.append(nullptr, 4);
  EXPECT_EQ(bytesOf(key), (std::vector<uint8_t>{0x49, 0x33, 0x32, 0x9C}));
  NBXKey empty("");
  empty.append("x", 0);
  EXPECT_TRUE(empty.isEmpty());
}

TEST(KeyTest, NestedKeysStandBetweenOpenAndClose) {
  NBXKey outer("");
  outer.appendKey(NBXKey("ab"));
  EXPECT_EQ(bytesOf(outer), (std::vector<uint8_t>{0x9D, 0x61, 0x62, 0x9E}));

  NBXKey self("a");
  // The nested part holds the key as it was before the call, without the opening byte just added.
  self.appendKey(self);
  EXPECT_EQ(bytesOf(self), (std::vector<uint8_t>{0x61, 0x9D, 0x61, 0x9E}));

  NBXKey broken("x");
  EXPECT_THROW(broken.appendKey(NBXKey()), NBXInvalidKeyException);
  // The opening byte is written before the invalid key is refused, and it remains after the
  // exception.
  EXPECT_EQ(bytesOf(broken), (std::vector<uint8_t>{0x78, 0x9D}));
}

TEST(KeyTest, AssignFormsStartAgain) {
  NBXKey key("old");
  key.assign(L"A");
  EXPECT_EQ(bytesOf(key), (std::vector<uint8_t>{0x41, 0x00}));
  // The cast picks the char overload, as a bare nullptr would also fit the wide one.
  key.assign(static_cast<const char*>(nullptr));
  EXPECT_TRUE(key.isEmpty());
  key.assign(NBXString("s"));
  EXPECT_EQ(printed(key), "[s]");
  key.assign(NBXKey());
  EXPECT_FALSE(key.isValid());
  key.assign(NBXKey("back"));
  EXPECT_EQ(printed(key), "[back]");
}

TEST(KeyTest, InvalidKeysAreRefused) {
  NBXKey key;
  EXPECT_THROW(key.getHash(), NBXInvalidKeyException);
  EXPECT_THROW(key.isEmpty(), NBXInvalidKeyException);
  EXPECT_THROW(key.append("a", 1), NBXInvalidKeyException);
  EXPECT_THROW((void)(key == NBXKey("a")), NBXInvalidKeyException);
  EXPECT_THROW((void)(NBXKey("a") < key), NBXInvalidKeyException);
  EXPECT_STREQ(NBXInvalidKeyException().what(), "Key is not valid");

  NBXKey copy(key);
  EXPECT_FALSE(copy.isValid());
  key.appendKey(NBXKey("a"));  // accepted; the key stays invalid
  EXPECT_FALSE(key.isValid());
  key.clear();
  EXPECT_TRUE(key.isEmpty());

  NBXKey bytesStay("ab");
  // Only the validity changes; the two bytes are kept.
  bytesStay.invalidate();
  EXPECT_EQ(bytesStay.getLength(), 2u);
}

TEST(KeyTest, HashDoublesAndAdds) {
  // Each step doubles the hash and adds the byte: 1, then 1 * 2 + 2 = 4.
  EXPECT_EQ(keyOf({1, 2}).getHash(), 4u);
  EXPECT_EQ(NBXKey("").getHash(), 0u);
  std::vector<uint8_t> long40(40, 0xFF);
  uint32_t expected = 0;
  // With 40 bytes the sum exceeds 32 bits, so the expected value wraps around as unsigned
  // arithmetic does.
  for (uint8_t byte : long40) expected = expected * 2 + byte;
  EXPECT_EQ(keyOf(long40).getHash(), expected);
}

TEST(KeyTest, EqualityOverInlineAndOverflowBytes) {
  std::vector<uint8_t> bytes(40, 0x41);
  EXPECT_TRUE(keyOf(bytes) == keyOf(bytes));
  std::vector<uint8_t> changed = bytes;
  // Index 34 lies beyond the 32 inline bytes, so the comparison has to reach the overflow part.
  changed[34] = 0x42;
  EXPECT_FALSE(keyOf(bytes) == keyOf(changed));
  // Empty keys do not equal each other, though neither is less than the other.
  EXPECT_FALSE(NBXKey("") == NBXKey(""));
  EXPECT_FALSE(NBXKey("ab") == NBXKey("abc"));
  NBXKey copy(keyOf(changed));
  EXPECT_TRUE(copy == keyOf(changed));
}

TEST(KeyTest, OrderIsByLengthThenHashThenBytes) {
  EXPECT_TRUE(NBXKey("zz") < NBXKey("aaa"));
  EXPECT_FALSE(NBXKey("") < NBXKey(""));
  // 01 00 hashes to 2, 00 03 to 3: the smaller hash first though its bytes
  // compare greater.
  NBXKey greaterBytes = keyOf({1, 0});
  NBXKey smallerBytes = keyOf({0, 3});
  EXPECT_TRUE(greaterBytes < smallerBytes);
  EXPECT_FALSE(smallerBytes < greaterBytes);
  // Equal hashes: 00 02 and 01 00 both give 2.
  EXPECT_TRUE(keyOf({0, 2}) < keyOf({1, 0}));
}

TEST(KeyTest, OrderDoesNotDependOnCachedHashes) {
  NBXKey a = keyOf({1, 0});
  NBXKey b = keyOf({0, 3});
  const bool before = a < b;  // no hash known yet
  a.getHash();
  b.getHash();
  EXPECT_EQ(a < b, before);
}

TEST(KeyTest, KeysWorkInOrderedContainers) {
  // A fixed seed gives the same keys on each run.
  std::mt19937 random(7);
  std::vector<NBXKey> keys;
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> part(random() % 40);
    // Three byte values make equal keys and equal hashes likely.
    for (uint8_t& byte : part) byte = static_cast<uint8_t>(random() % 3);
    keys.push_back(keyOf(part));
    // Half the keys have their hash computed beforehand, mixing both states in one container.
    if (i % 2) keys.back().getHash();
  }
  std::map<NBXKey, int> map;
  for (size_t i = 0; i < keys.size(); ++i) map[keys[i]] = static_cast<int>(i);
  for (const NBXKey& key : keys) {
    // Empty keys would fail the equality check below.
    if (key.getLength() == 0) continue;
    auto found = map.find(key);
    ASSERT_NE(found, map.end());
    EXPECT_TRUE(found->first == key);
  }
  std::vector<NBXKey> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

}  // namespace
