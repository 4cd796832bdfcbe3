/*
 * Checks the two-, three- and four-component float vectors: text form, comparison, normalizing,
 * products, conversions and arithmetic. Several operations differ between the sizes or treat ties,
 * signs and zero length in their own way, and the cases are chosen to show this. Results that may
 * be rounded go through helpers that compare component by component with gtest's float tolerance.
 */
#include "base/vec.h"

#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

void expectVec3(const NBXVec3f& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x(), x);
  EXPECT_FLOAT_EQ(v.y(), y);
  EXPECT_FLOAT_EQ(v.z(), z);
}

void expectVec4(const NBXVec4f& v, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(v.x(), x);
  EXPECT_FLOAT_EQ(v.y(), y);
  EXPECT_FLOAT_EQ(v.z(), z);
  EXPECT_FLOAT_EQ(v.w(), w);
}

TEST(VecTest, TextForms) {
  EXPECT_EQ(printed(NBXVec3f(1, 2.5f, -3)), "[1,2.5,-3]");
  EXPECT_EQ(printed(NBXVec2f(0.1f, 100000)), "[0.1,100000]");
  // Numbers have six significant digits and switch to an exponent when too large or too small:
  // 1234567 is rounded to 1.23457e+06, while 100000 still fits.
  EXPECT_EQ(printed(NBXVec2f(1234567, 0.000001f)), "[1.23457e+06,1e-06]");
  EXPECT_EQ(printed(NBXVec4f(0, -0.5f, 1, 2)), "[0,-0.5,1,2]");
}

TEST(VecTest, TextFormIgnoresAndKeepsTheStreamsSettings) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << std::showpos << std::setw(20);
  NBXVec2f(1.5f, 2).print(out);
  EXPECT_EQ(out.str(), "[1.5,2]");
  // This empties the text but leaves the format flags, so the next output shows whether print
  // restored them. Sign and two decimals are back, while the width of 20 is used up.
  out.str("");
  out << 1.5;
  EXPECT_EQ(out.str(), "+1.50");
}

TEST(VecTest, IsNearComparesSquaredDistanceExceptFor3f) {
  // 1.2 apart: squared 1.44.
  EXPECT_TRUE(NBXVec2f(0, 0).isNear(NBXVec2f(1.2f, 0), 2));
  // 1.5 apart: squared 2.25 is over the limit of 2, although the distance itself is below it.
  EXPECT_FALSE(NBXVec2f(0, 0).isNear(NBXVec2f(1.5f, 0), 2));
  EXPECT_TRUE(NBXVec4f(0, 0, 0, 0).isNear(NBXVec4f(0, 0, 0, 1.2f), 2));
  EXPECT_FALSE(NBXVec4f(0, 0, 0, 0).isNear(NBXVec4f(0, 0, 0, 1.5f), 2));
  // 1.9 squared is 3.61, so this holds only because the plain distance is compared.
  EXPECT_TRUE(NBXVec3f(0, 0, 0).isNear(NBXVec3f(0, 1.9f, 0), 2));
  EXPECT_FALSE(NBXVec3f(0, 0, 0).isNear(NBXVec3f(0, 2.1f, 0), 2));
}

TEST(VecTest, Normalize3f) {
  NBXVec3f zero;
  // The result is the length before normalizing. A zero vector returns 0 and stays as it is
  // instead of being divided by zero.
  EXPECT_EQ(zero.normalize(), 0);
  expectVec3(zero, 0, 0, 0);
  NBXVec3f v(3, 4, 0);
  EXPECT_FLOAT_EQ(v.normalize(), 5);
  expectVec3(v, 0.6f, 0.8f, 0);
}

TEST(VecTest, Normalize4f) {
  NBXVec4f zero;
  zero.normalize();
  expectVec4(zero, 0, 0, 0, 0);
  NBXVec4f v(1, 1, 1, 1);
  v.normalize();
  expectVec4(v, 0.5f, 0.5f, 0.5f, 0.5f);
}

TEST(VecTest, NormalizedByXYZ) {
  // The divisor is the length of x, y and z alone, but w is divided as well: the length is 2, so 8
  // becomes 4. With a zero length nothing changes.
  expectVec4(NBXVec4f(0, 0, 2, 8).normalizedByXYZ(), 0, 0, 1, 4);
  expectVec4(NBXVec4f(1, 0, 0, 8).normalizedByXYZ(), 1, 0, 0, 8);
  expectVec4(NBXVec4f(0, 0, 0, 8).normalizedByXYZ(), 0, 0, 0, 8);
}

TEST(VecTest, RoundHalvesGoUp) {
  NBXVec2f v(1.5f, -1.5f);
  v.round();
  EXPECT_EQ(v.x(), 2);
  // Adding a half and rounding down takes -1.5 to -1; std::round would give -2.
  EXPECT_EQ(v.y(), -1);
}

TEST(VecTest, CrossProduct) {
  expectVec3(NBXVec3f(1, 0, 0).cross(NBXVec3f(0, 1, 0)), 0, 0, 1);
  expectVec3(NBXVec3f(0, 1, 0).cross(NBXVec3f(1, 0, 0)), 0, 0, -1);
  // Worked out: 2*6-3*5 = -3, 3*4-1*6 = 6 and 1*5-2*4 = -3.
  expectVec3(NBXVec3f(1, 2, 3).cross(NBXVec3f(4, 5, 6)), -3, 6, -3);
}

// Components are compared with their signs, not by size: (-5, 1, 0) gives the y axis, and (-1, -2,
// -3) gives x because -1 is the largest.
TEST(VecTest, DominantAxisTiesGoToTheLaterAxis) {
  struct Case {
    NBXVec3f v;
    NBXVec3f axis;
  } cases[] = {
      {{5, 1, 0}, {1, 0, 0}},  {{1, 1, 0}, {0, 1, 0}},  {{1, 1, 1}, {0, 0, 1}},
      {{-5, 1, 0}, {0, 1, 0}}, {{2, 0, 2}, {0, 0, 1}},  {{0, 3, 1}, {0, 1, 0}},
      {{-1, -2, -3}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printed(c.v));
    expectVec3(c.v.dominantAxis(), c.axis.x(), c.axis.y(), c.axis.z());
  }
}

TEST(VecTest, ConversionsBetweenSizes) {
  // Converting to a smaller vector divides by w, here 2, so (2, 4, 6) becomes (1, 2, 3).
  const NBXVec4f homogeneous(2, 4, 6, 2);
  const NBXVec2f v2(homogeneous);
  EXPECT_FLOAT_EQ(v2.x(), 1);
  EXPECT_FLOAT_EQ(v2.y(), 2);
  expectVec3(NBXVec3f(homogeneous), 1, 2, 3);
  expectVec4(NBXVec4f(NBXVec3f(1, 2, 3), 4), 1, 2, 3, 4);
  expectVec4(NBXVec4f(NBXVec2f(1, 2), NBXVec2f(3, 4)), 1, 2, 3, 4);
  // 16777217 is 2^24 + 1, one more than a float can count exactly. It lies halfway between two
  // floats and goes to the even one.
  const NBXVec2f fromInt = NBXVec2f::fromInt(-7, 16777217);
  EXPECT_EQ(fromInt.x(), -7);
  EXPECT_EQ(fromInt.y(), 16777216);  // nearest float
}

TEST(VecTest, ComponentAccess) {
  NBXVec4f v(1, 2, 3, 4);
  // The index operator gives write access: the 7 must reach both copyTo and get below.
  v[2] = 7;
  float copy[4];
  v.copyTo(copy);
  float x, y, z, w;
  v.get(x, y, z, w);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copy[i], v[i]);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 7);
  EXPECT_EQ(w, 4);
}

TEST(VecTest, Arithmetic) {
  EXPECT_FLOAT_EQ(NBXVec2f(1, 2).dot(NBXVec2f(3, 4)), 11);
  EXPECT_FLOAT_EQ(NBXVec3f(1, 2, 3).dot(NBXVec3f(4, 5, 6)), 32);
  EXPECT_FLOAT_EQ(NBXVec4f(1, 2, 3, 4).dot(NBXVec4f(1, 1, 1, 1)), 10);
  expectVec3(NBXVec3f(4, 5, 6) - NBXVec3f(1, 2, 3), 3, 3, 3);
  expectVec3(2 * NBXVec3f(1, 2, 3), 2, 4, 6);
  NBXVec3f v(2, 4, 8);
  v /= 4;
  expectVec3(v, 0.5f, 1, 2);
  v.reciprocate();
  expectVec3(v, 2, 1, 0.5f);
  expectVec4(NBXVec4f(2, 4, 6, 8) / 2, 1, 2, 3, 4);
  NBXVec4f v4(3, 6, 9, 12);
  v4 /= 3;
  expectVec4(v4, 1, 2, 3, 4);
  NBXVec2f a(1, 5);
  // Minimum and maximum are taken per component and stored in place: (1, 5) with (2, 3) gives (1,
  // 3), and then with (4, 0) gives (4, 3).
  a.takeMin(NBXVec2f(2, 3));
  EXPECT_EQ(a.x(), 1);
  EXPECT_EQ(a.y(), 3);
  a.takeMax(NBXVec2f(4, 0));
  EXPECT_EQ(a.x(), 4);
  EXPECT_EQ(a.y(), 3);
}

}  // namespace
