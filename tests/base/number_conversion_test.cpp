/*
 * Pins down the results of four narrowing conversions at and beyond the limits of their target
 * types. The two truncating ones drop the fraction, then clamp to the nearest limit and turn NaN
 * into 0. The float conversion gives infinity instead of clamping and keeps NaN, and the wrapping
 * one keeps only the low 32 bits.
 */
#include "base/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberConversionTest, TruncatesToInt32WithinRangeAndSaturatesBeyond) {
  struct Case {
    double value;
    int32_t expected;
  };
  // The fraction goes first, so 2147483647.9 still fits while 2147483648.0 is clamped. A bare cast
  // of NaN or of a value out of range would be undefined in C++.
  const Case cases[] = {
      {12.9, 12},
      {-12.9, -12},
      {2147483647.9, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {-2147483648.9, INT32_MIN},
      {1e10, INT32_MAX},
      {-1e10, INT32_MIN},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(nbxTruncateToInt32(c.value), c.expected) << c.value;
}

TEST(NumberConversionTest, TruncatesToInt64WithinRangeAndSaturatesBeyond) {
  struct Case {
    double value;
    int64_t expected;
  };
  const Case cases[] = {
      {-2.7, -2},
      {1e15 + 0.5, 1000000000000000},
      {9223372036854774784.0, 9223372036854774784},  // the last double below 2^63
      {9223372036854775808.0, INT64_MAX},
      {-9223372036854775808.0, INT64_MIN},
      {1e300, INT64_MAX},
      {-kInf, INT64_MIN},
      {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(nbxTruncateToInt64(c.value), c.expected) << c.value;
}

TEST(NumberConversionTest, ConvertsToFloatWithInfinityBeyondTheRange) {
  EXPECT_EQ(nbxToFloat(1.5), 1.5f);
  EXPECT_EQ(nbxToFloat(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(nbxToFloat(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(nbxToFloat(-kInf), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(nbxToFloat(kNaN)));
}

TEST(NumberConversionTest, WrapsToInt32) {
  // Widening before the addition matters: INT32_MAX + 1 in int would overflow.
  EXPECT_EQ(nbxWrapToInt32(int64_t{INT32_MAX} + 1), INT32_MIN);
  EXPECT_EQ(nbxWrapToInt32(int64_t{INT32_MIN} - 1), INT32_MAX);
  EXPECT_EQ(nbxWrapToInt32(-5), -5);
  EXPECT_EQ(nbxWrapToInt32(0x100000007LL), 7);
}

}  // namespace
