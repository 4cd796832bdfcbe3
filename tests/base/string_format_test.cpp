/*
 * Checks the texts that strings of both widths make from printf-style formats and from numbers.
 * Formatted output is cut at 19999 characters, and its length is counted up to the first NUL.
 * Numbers replace the old text, integers in plain decimal and floating point values with six
 * decimals; some results follow the Windows runtime and not the usual Unix form.
 */
#include "base/string.h"
#include "base/wstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::wstring units(const NBXWString& text) { return std::wstring(text.c_str(), text.length()); }

TEST(StringFormatTest, FormatsPrintfStyle) {
  EXPECT_EQ(NBXString::format("%s=%d, %.2f", "x", -7, 2.5), "x=-7, 2.50");
  // Both the Windows length prefix I64 and the standard ll must take a 64-bit argument.
  EXPECT_EQ(NBXString::format("%I64d %lld", INT64_MIN, 42LL), "-9223372036854775808 42");
  EXPECT_EQ(NBXString::format("no arguments"), "no arguments");
  // A capacity of 0 means that the text lies inside the string object, without a buffer.
  EXPECT_EQ(NBXString::format("%s", "short").getCapacity(), 0u);  // inline
}

TEST(StringFormatTest, PointersAreSixteenUpperCaseHexDigits) {
  EXPECT_EQ(NBXString::format("%p", reinterpret_cast<void*>(0x1234ABCDull)), "000000001234ABCD");
}

TEST(StringFormatTest, LongOutputIsCutAt19999Characters) {
  // The lengths lie on both sides of the limit: 19999 passes whole, 20000 loses its last
  // character, the z.
  struct Case {
    size_t outputLength;
    int32_t expectedLength;
  } cases[] = {{19998, 19998}, {19999, 19999}, {20000, 19999}, {25000, 19999}};
  for (const Case& c : cases) {
    std::string output(c.outputLength, 'a');
    output.back() = 'z';  // the last character shows where the text was cut
    NBXString text = NBXString::format("%s", output.c_str());
    ASSERT_EQ(text.length(), c.expectedLength) << c.outputLength;
    EXPECT_EQ(text, output.substr(0, c.expectedLength).c_str()) << c.outputLength;
  }
}

TEST(StringFormatTest, LengthIsThatOfTheCString) {
  // The %c puts a NUL after ab, so the d and e behind it do not count.
  EXPECT_EQ(NBXString::format("ab%cde", 0).length(), 2);
}

TEST(StringFormatTest, SprintfReplacesTheTextAndReturnsItsLength) {
  NBXString text("a long text that had a buffer of its own");
  EXPECT_EQ(text.sprintf("%d-%d", 1, 2), 3);
  EXPECT_EQ(text, "1-2");
  std::string output(20001, 'q');
  EXPECT_EQ(text.sprintf("%s", output.c_str()), 19999);
  EXPECT_EQ(text.length(), 19999);
}

TEST(StringFormatTest, IntegerTexts) {
  NBXString text;
  text.setInt(std::numeric_limits<int>::min());
  EXPECT_EQ(text, "-2147483648");
  text.setInt64(INT64_MIN);
  EXPECT_EQ(text, "-9223372036854775808");
  text.setUInt64(UINT64_MAX);
  EXPECT_EQ(text, "18446744073709551615");
  // The literal 0 must select the integer constructor and not count as a null character pointer.
  EXPECT_EQ(NBXString(0), "0");
  EXPECT_EQ(NBXString(int64_t{-12}), "-12");
  EXPECT_EQ(NBXString(uint64_t{12}), "12");
}

TEST(StringFormatTest, FloatingPointTextsHaveSixDecimals) {
  EXPECT_EQ(NBXString(1.5f), "1.500000");
  EXPECT_EQ(NBXString(-0.25), "-0.250000");
  EXPECT_EQ(NBXString(1e-7), "0.000000");
  NBXString text;
  text.setFloat(0.1f);  // the float's value, not 0.1
  EXPECT_EQ(text, "0.100000");
  text.setDouble(2.0 / 3.0);
  EXPECT_EQ(text, "0.666667");
}

TEST(StringFormatTest, HugeDoublesFitTheScratch) {
  NBXString text(-std::numeric_limits<double>::max());
  // One sign, 309 digits before the point, then the point and six decimals: 317 characters.
  EXPECT_EQ(text.length(), 1 + 309 + 7);
  EXPECT_EQ(text.left(4), "-179");
  EXPECT_EQ(text.right(7), ".000000");
}

TEST(StringFormatTest, InfinityHasTheWindowsRuntimeForm) {
  EXPECT_EQ(NBXString(std::numeric_limits<double>::infinity()), "1.#INF00");
  EXPECT_EQ(NBXString(-std::numeric_limits<float>::infinity()), "-1.#INF00");
}

TEST(StringFormatTest, BoolTexts) {
  EXPECT_EQ(NBXString(true), "true");
  EXPECT_EQ(NBXString(false), "false");
}

TEST(StringFormatTest, WideNumberTexts) {
  EXPECT_EQ(units(NBXWString(-42)), L"-42");
  // The value needs more than 32 bits, so a detour through int would show.
  EXPECT_EQ(units(NBXWString(int64_t{-5000000000})), L"-5000000000");
  EXPECT_EQ(units(NBXWString(2.5)), L"2.500000");
  NBXWString text(L"a text long enough for a buffer");
  text.setInt(7);
  EXPECT_EQ(units(text), L"7");
  // The length has to shrink with the text; the old one was far longer.
  EXPECT_EQ(text.length(), 1);
  text.setInt64(INT64_MAX);
  EXPECT_EQ(units(text), L"9223372036854775807");
  text.setDouble(-1e10);
  EXPECT_EQ(units(text), L"-10000000000.000000");
}

}  // namespace
