/*
 * Checks the integer vector's arithmetic at the limits of 32 bits, its compound operators, the dot
 * product and the stream form. Integer operations wrap around on overflow, while scaling by a
 * double cuts off the fraction and stops at the limits.
 */
#include "object/root/vec2s.h"

#include "base/exception.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Vec2sTest, ArithmeticWrapsAroundInThirtyTwoBits) {
  const NBXVec2s big(INT32_MAX, INT32_MIN);
  struct Case {
    NBXVec2s result;
    NBXVec2s expected;
  };
  // Doubling INT32_MAX gives 4294967294, which wraps to -2, and doubling INT32_MIN wraps to 0.
  // With a double, -481 * 0.5 = -240.5 becomes -240, and 2^30 * 4.0 stops at INT32_MAX. INT32_MIN
  // / -1 has no 32-bit result and is expected to stay INT32_MIN.
  const Case cases[] = {
      {NBXVec2s(3, 4) + NBXVec2s(1, -6), NBXVec2s(4, -2)},
      {big + NBXVec2s(1, -1), NBXVec2s(INT32_MIN, INT32_MAX)},
      {big - NBXVec2s(-1, 1), NBXVec2s(INT32_MIN, INT32_MAX)},
      {-big, NBXVec2s(-INT32_MAX, INT32_MIN)},
      {big * 2, NBXVec2s(-2, 0)},
      {NBXVec2s(7, -7) / 2, NBXVec2s(3, -3)},
      {big / -1, NBXVec2s(-INT32_MAX, INT32_MIN)},
      {NBXVec2s(640, -481) * 0.5, NBXVec2s(320, -240)},
      {NBXVec2s(1 << 30, -(1 << 30)) * 4.0, NBXVec2s(INT32_MAX, INT32_MIN)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << printed(c.result);
}

TEST(Vec2sTest, CompoundFormsAndDotProduct) {
  NBXVec2s v(10, 20);
  v += NBXVec2s(1, 1);
  v -= NBXVec2s(2, 2);
  v *= 3;
  v /= 9;
  v *= 1.5;
  // The steps give (11,21), (9,19), (27,57), then (3,6) by integer division, and 1.5 times that is
  // (4.5,9), cut to (4,9).
  EXPECT_EQ(v, NBXVec2s(4, 9));
  v.negate();
  EXPECT_EQ(printed(v), "[-4,-9]");
  EXPECT_EQ(NBXVec2s(2, 3).dot(NBXVec2s(4, -5)), -7);
  // Each product is 2^62 and their sum 2^63, whose low 32 bits are all zero.
  EXPECT_EQ(NBXVec2s(INT32_MIN, INT32_MIN).dot(NBXVec2s(INT32_MIN, INT32_MIN)), 0);
}

TEST(Vec2sTest, DivisionByZeroIsAnExceptionOfTheFamily) {
  EXPECT_THROW(NBXVec2s(1, 2) / 0, NBXIllegalArgumentException);
}

TEST(Vec2sTest, StreamFormIsTwoInt32Items) {
  NBXPersistentOutputStreamBuffer out;
  NBXVec2s(1, -2).write(out);
  const NBXBuffer& bytes = out.getBuffer();
  const uint8_t expected[] = {0xDA, 5, 0, 0, 0, 1, 0xDA, 5, 0xFF, 0xFF, 0xFF, 0xFE};
  ASSERT_EQ(bytes.getSize(), sizeof expected);
  EXPECT_EQ(0, memcmp(bytes.getData(), expected, sizeof expected));
  NBXPersistentInputStreamBuffer in(bytes);
  NBXVec2s read;
  read.read(in);
  EXPECT_EQ(read, NBXVec2s(1, -2));
}

}  // namespace
