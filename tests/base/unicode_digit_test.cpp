/*
 * Checks the conversion between hex digits and their values in both directions, including the
 * units just outside each digit range.
 */
#include "base/unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(UnicodeDigitTest, HexDigitValue) {
  struct Case {
    wchar_t unit;
    int value;
  } cases[] = {
      {L'0', 0}, {L'9', 9}, {L'a', 10}, {L'A', 10}, {L'f', 15}, {L'F', 15},
      {L'g', -1}, {L'G', -1}, {L'/', -1}, {L':', -1}, {L'@', -1}, {L'`', -1},
      {0x0000, -1}, {0xFF10, -1},  // a full-width zero is no hex digit
      {0x0130, -1},                // nor a unit whose low byte is '0'
  };
  for (const Case& c : cases) {
    // The unit is printed as a number, since some cases have no readable character.
    EXPECT_EQ(NBXUnicode::hexDigitValue(c.unit), c.value) << int(c.unit);
    // This form turns -1 into 0, so its caller cannot tell a bad unit from '0'.
    EXPECT_EQ(NBXUnicode::hexDigitValueOrZero(c.unit), c.value < 0 ? 0 : c.value) << int(c.unit);
  }
}

TEST(UnicodeDigitTest, DigitCharIsLowerCaseHex) {
  const wchar_t digits[] = L"0123456789abcdef";
  for (int value = 0; value < 16; ++value) EXPECT_EQ(NBXUnicode::digitChar(value), digits[value]);
  EXPECT_EQ(NBXUnicode::digitChar(-1), L'?');
  EXPECT_EQ(NBXUnicode::digitChar(16), L'?');
}

}  // namespace
