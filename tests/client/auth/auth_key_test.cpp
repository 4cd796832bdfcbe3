/*
 * Checks how a password and a 20-byte constant become a key, and how a challenge is answered with
 * a password. QVAuthKey is given its constant directly, while QVAuthAnswer has no such parameter,
 * so the worked examples set the environment variable for it. The last tests cover the variable
 * itself: its effect, its end and malformed values.
 */
#include "client/auth/auth_key.h"

#include "base/buffer.h"
#include "base/string.h"
#include "tests/support/bytes.h"
#include "tests/support/failure_text.h"
#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The same constant in two forms, as bytes for QVAuthKey and as text for the variable. They must
// stay equal, or the keys and answers in the table would no longer belong together.
const QVAuthConstant kZeroConstant{};
const char kZeroConstantHex[] = "0000000000000000000000000000000000000000";

std::string hexOfBlock(const QVAuthBlock& block) {
  return hexOf(Bytes(block.begin(), block.end()));
}

Bytes countingBytes(int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(i));
  return bytes;
}

// With the constant taken as 20 zero bytes, worked out beside an AES that
// reproduces the standard's examples: password, key, answer to 00 01 .. 0F.
struct KeyCase {
  const char* password;
  const char* key;
  const char* answer;
};

// The last password has 23 characters, so it also passes through the cut at 20.
const KeyCase kKeyCases[] = {
    {"", "67 68 03 3E 21 64 68 24 7B D0 31 A0 A2 D9 87 6D",
     "36 FB 86 0C 03 D7 4D 11 2F 96 20 F7 ED 4F 2E 39"},
    {"secret", "0C B0 D8 FF EA AC CF 38 67 2C 72 0F 00 B4 6A 08",
     "3A 28 AE F9 52 45 6A 08 E2 3A D8 B0 10 A2 C8 EE"},
    {"0123456789abcdefghijXYZ", "7C 8E 1D C5 A4 FD 22 F1 31 1A 7A 1F 3E 34 01 21",
     "25 09 B4 16 A0 4B 4C 5F B7 05 5A D2 3F 79 1B CC"},
};

TEST(AuthKey, WorkedExamples) {
  ScopedEnvironment constant(kQVAuthConstantVariable, kZeroConstantHex);
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(hexOfBlock(QVAuthKey(c.password, kZeroConstant)), c.key);
    EXPECT_EQ(hexOf(bytesOf(QVAuthAnswer(bufferOf(countingBytes(16)), c.password))), c.answer);
  }
}

TEST(AuthKey, OnlyTheFirstTwentyPasswordBytesCount) {
  QVAuthConstant constant = QVAuthDefaultConstant();
  // The passwords agree in their first 20 letters and differ after them; the next pair differs in
  // the 20th letter itself.
  EXPECT_EQ(QVAuthKey("abcdefghijklmnopqrstUVW", constant),
            QVAuthKey("abcdefghijklmnopqrstXYZ", constant));
  EXPECT_NE(QVAuthKey("abcdefghijklmnopqrsU", constant),
            QVAuthKey("abcdefghijklmnopqrsX", constant));
  // A password of 5 bytes is followed by the first 15 bytes of the constant.
  QVAuthConstant changedInside = constant;
  // Index 14 is the last byte of the constant used after a 5-byte password, and index 15 the first
  // one left out.
  changedInside[14] ^= 1;
  QVAuthConstant changedBeyond = constant;
  changedBeyond[15] ^= 1;
  EXPECT_NE(QVAuthKey("short", constant), QVAuthKey("short", changedInside));
  EXPECT_EQ(QVAuthKey("short", constant), QVAuthKey("short", changedBeyond));
  // A zero byte ends the password even when the string's length goes further.
  EXPECT_EQ(QVAuthKey(NBXString("ab\0cd", 5), constant), QVAuthKey("ab", constant));
}

TEST(AuthAnswer, ShortChallengeIsItsOwnAnswer) {
  // Challenges under 16 bytes come back unchanged whatever the password; 0 and 15 are the ends of
  // that range.
  for (int size : {0, 1, 10, 15}) {
    NBXBuffer challenge = bufferOf(countingBytes(size));
    EXPECT_EQ(bytesOf(QVAuthAnswer(challenge, "secret")), bytesOf(challenge));
  }
}

TEST(AuthAnswer, OnlyTheFirstSixteenChallengeBytesCount) {
  NBXBuffer answer16 = QVAuthAnswer(bufferOf(countingBytes(16)), "secret");
  NBXBuffer answer32 = QVAuthAnswer(bufferOf(countingBytes(32)), "secret");
  EXPECT_EQ(answer16.getSize(), 16u);
  EXPECT_EQ(bytesOf(answer16), bytesOf(answer32));
  EXPECT_NE(bytesOf(answer16), bytesOf(QVAuthAnswer(bufferOf(countingBytes(16)), "other")));
}

TEST(AuthConstant, SettingReplacesTheBuiltInValue) {
  // Holds only if the variable is not already set to something else where the tests run.
  EXPECT_EQ(QVAuthProtocolConstant(), QVAuthDefaultConstant());
  {
    // The digits mix both cases, so either must be accepted.
    ScopedEnvironment setting(kQVAuthConstantVariable, "000102030405060708090a0B0C0D0E0F10111213");
    QVAuthConstant expected;
    for (int i = 0; i < 20; ++i) expected[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(QVAuthProtocolConstant(), expected);
  }
  EXPECT_EQ(QVAuthProtocolConstant(), QVAuthDefaultConstant());
}

TEST(AuthConstant, MalformedSettingFailsWithoutShowingIt) {
  // Too short, one byte too long, and the right length with letters that are not hexadecimal.
  for (const char* value : {"00", "000102030405060708090a0b0c0d0e0f1011121314",
                            "zz0102030405060708090a0b0c0d0e0f10111213"}) {
    ScopedEnvironment setting(kQVAuthConstantVariable, value);
    std::string failure = failureOf([] { QVAuthProtocolConstant(); });
    EXPECT_NE(failure.find("QV2AUTHCONST must be 40 hexadecimal digits"), std::string::npos);
    // The message must not repeat the rejected value, so even the two digits of the shortest one
    // may not occur in it.
    EXPECT_EQ(failure.find(value), std::string::npos);
  }
}

}  // namespace
