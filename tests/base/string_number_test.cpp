/*
 * Checks how texts are read as numbers and truth values, in 8-bit and wide form. The converters
 * are lenient: they take the longest usable start of the text and give 0 or false when there is
 * none. The tests isNumber, isInteger and isBool judge the whole text instead. parseDouble also
 * reports where it stopped, and the wide string's conversions to double and float go through
 * US-ASCII first.
 */
#include "base/string.h"
#include "base/wstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(StringNumberTest, ParseDouble) {
  // The last column counts from the start of the text, skipped blanks included: two blanks and the
  // seven characters of -12.5e1 make 9, and the x is left.
  struct Case {
    const char* text;
    double value;
    int consumed;
  } cases[] = {
      {"  -12.5e1x", -125.0, 9},
      {"42", 42.0, 2},
      {"+.5", 0.5, 3},
      {"0.1", 0.1, 3},
      {"3.14159", 3.14159, 7},
      {"1.2.3", 1.2, 3},     // one point only
      {"12abc", 12.0, 2},
      {"\t\n12", 12.0, 4},
      {"1e", 1.0, 2},        // an exponent without digits is 0
      {"1E+", 1.0, 3},
      {"2e-3", 0.002, 4},
      {"5.e2", 500.0, 4},
      {"1e600", kInfinity, 5},  // the exponent is limited to 511
      {"1e-600", 0.0, 6},
      {"1e99999999999999999999", kInfinity, 22},
      {"0x10", 0.0, 1},
      {".", 0.0, 0},
      {"  .e5", 0.0, 0},     // no digit: nothing consumed, blanks included
      {"", 0.0, 0},
      {"e5", 0.0, 0},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(NBXString::parseDouble(c.text, &end), c.value) << c.text;
    // Without a digit the end goes back to the very start, so a caller can tell a failed parse
    // from a real 0.
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
  EXPECT_EQ(NBXString::parseDouble("7.5"), 7.5);
}

TEST(StringNumberTest, ParseDoubleOfASignAloneIsZero) {
  const char* text = "-";
  const char* end = nullptr;
  double value = NBXString::parseDouble(text, &end);
  EXPECT_EQ(value, 0.0);
  // Negative zero equals 0.0, so only the sign bit shows that the minus was seen.
  EXPECT_TRUE(std::signbit(value));
  EXPECT_EQ(end, text);
}

TEST(StringNumberTest, ParseDoubleOfZeroWithAHugeExponentIsZero) {
  // A power of ten this large is infinite as a double, and zero times infinity is NaN. Zero digits
  // must therefore give zero whatever the exponent, with the sign kept.
  for (const char* text : {"0e600", "0.000e99999", "-0e400"}) {
    double value = NBXString::parseDouble(text);
    EXPECT_EQ(value, 0.0) << text;
    EXPECT_EQ(std::signbit(value), text[0] == '-') << text;
  }
}

TEST(StringNumberTest, ParseDoubleKeepsEighteenDigits) {
  const char* text = "1234567890123456789012345";
  const char* end = nullptr;
  double value = NBXString::parseDouble(text, &end);
  EXPECT_EQ(end - text, 25);
  // 123456789012345678 as 123456789 * 1e9 + 12345678, times 10 to the 7th
  // for the dropped digits.
  EXPECT_EQ(value, (1e9 * 123456789 + 12345678) * 1e7);
  // This compares with the true value, apart from the formula above, and leaves room for the seven
  // dropped digits.
  EXPECT_NEAR(value, 1.2345678901234568e24, 1e9);
  // Leading zeros take part: the 19th digit onwards is dropped.
  EXPECT_EQ(NBXString::parseDouble("0.0000000000000000001"), 0.0);
}

TEST(StringNumberTest, ToDoubleAndToFloat) {
  EXPECT_EQ(NBXString("  2.5e2 rest").toDouble(), 250.0);
  EXPECT_EQ(NBXString("0.1").toFloat(), 0.1f);
  // 1e39 is finite as a double but lies above the float range, which ends near 3.4e38.
  EXPECT_EQ(NBXString("1e39").toFloat(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(NBXString("abc").toDouble(), 0.0);
}

TEST(StringNumberTest, IntegerParsers) {
  EXPECT_EQ(NBXString(" -12abc").toInt(), -12);
  EXPECT_EQ(NBXString("x").toInt(), 0);
  EXPECT_EQ(NBXString(" -9000000000").toInt64(), -9000000000);
  // The unsigned parser is stricter than the signed ones above: it wants a digit at once and stops
  // at the first other character.
  struct Case {
    const char* text;
    uint64_t value;
  } cases[] = {
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", 0},  // modulo 2 to the 64th
      {"12x3", 12},
      {" 5", 0},                    // no blanks
      {"+5", 0},                    // no sign
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXString(c.text).toUInt64(), c.value) << c.text;
}

TEST(StringNumberTest, Tests) {
  // White space may follow a number but nothing else may. An exponent without digits passes, as it
  // does in parseDouble. isBool allows no blanks at all, so 1 is a truth value and the same digit
  // after a blank is not.
  struct Case {
    const char* text;
    bool isNumber;
    bool isInteger;
    bool isBool;
  } cases[] = {
      {"3.5  ", true, false, false},
      {"3.5x", false, false, false},
      {"", false, false, false},
      {" 42 ", true, true, false},
      {"4.2", true, false, false},
      {"-7\r\n", true, true, false},
      {"1e", true, false, false},
      {"TRUE", false, false, true},
      {"fAlSe", false, false, true},
      {"0", true, true, true},
      {"1", true, true, true},
      {"00", true, true, false},
      {" 1", true, true, false},
      {"yes", false, false, false},
  };
  for (const Case& c : cases) {
    NBXString text(c.text);
    EXPECT_EQ(text.isNumber(), c.isNumber) << c.text;
    EXPECT_EQ(text.isInteger(), c.isInteger) << c.text;
    EXPECT_EQ(text.isBool(), c.isBool) << c.text;
  }
}

TEST(StringNumberTest, ToBool) {
  // A leading t is enough, so tomato is true. Otherwise the number decides, and 0.5 is false
  // although it is not zero.
  struct Case {
    const char* text;
    bool value;
  } cases[] = {
      {"  true", true}, {"False", false}, {"2", true}, {"1.0", true}, {"0.5", false},
      {"yes", false},   {"", false},      {"\ttrue", false},  // only blanks are skipped
      {"tomato", true}, {"fine", false},  {"  ", false},      {" 1e1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXString(c.text).toBool(), c.value) << c.text;
}

TEST(StringNumberTest, WideNumbersGoThroughUsAscii) {
  EXPECT_EQ(NBXWString(L" -2.5e1 ").toDouble(), -25.0);
  EXPECT_EQ(NBXWString(L"0.1").toFloat(), 0.1f);
  EXPECT_TRUE(NBXWString(L"3.5 ").isNumber());
  EXPECT_FALSE(NBXWString(L"3.5x").isNumber());
  // The character has no US-ASCII form, so no digit reaches the parser.
  EXPECT_FALSE(NBXWString(L"\u00e9").isNumber());
  EXPECT_EQ(NBXWString(L"\u00e9").toDouble(), 0.0);
}

TEST(StringNumberTest, WideIsInteger) {
  struct Case {
    const wchar_t* text;
    bool value;
  } cases[] = {
      {L" 42 ", true}, {L"-3\u3000", true},  // ideographic space is wide white space
      {L"4.2", false}, {L"", false},         {L"x1", false}, {L"12\u00A0", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXWString(c.text).isInteger(), c.value) << c.text;
}

TEST(StringNumberTest, WideToBool) {
  // Wide white space is skipped here, so an ideographic space before the t does no harm. A
  // negative number is false.
  struct Case {
    const wchar_t* text;
    bool value;
  } cases[] = {
      {L"5", true},       {L"0.9", false},  // the integer rule, unlike the 8-bit form
      {L"\u3000t", true}, {L"\tFALSE", false}, {L"", false}, {L" 3", true}, {L"-1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXWString(c.text).toBool(), c.value) << c.text;
}

}  // namespace
