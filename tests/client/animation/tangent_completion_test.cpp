/*
 * Checks the tangents that a channel computes for its keyframes from their times, values and
 * interpolation kinds. Except in the last test, a list of keys goes through completed(), which
 * fills a channel, runs the computation and hands back both tangents of each key. Computed in
 * tangents point back in time and out tangents forward, so a straight passage through a key gives
 * two opposite vectors. LINEAR and SMOOTH directions have length one, while FIXED and STEP sides
 * keep the length they were given.
 */
#include "client/animation/animation_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kLinear = QVInterpolation::kLinear;
constexpr int32_t kSmooth = QVInterpolation::kSmooth;
constexpr int32_t kFlat = QVInterpolation::kFlat;
constexpr int32_t kStep = QVInterpolation::kStep;
constexpr int32_t kFixed = QVInterpolation::kFixed;

// Float trigonometry differs in the last digits between runtimes.
constexpr float kTolerance = 1e-6f;

// The given tangents matter for FIXED and STEP sides; on the other kinds they are replaced. They
// default to zero, so most keys can leave them out.
struct Key {
  float seconds;
  float value;
  int32_t in;
  int32_t out;
  NBXVec2f inTangent = NBXVec2f();
  NBXVec2f outTangent = NBXVec2f();
};

struct Tangents {
  NBXVec2f in;
  NBXVec2f out;
};

// The tangents are copied out because the channel ends with this function.
std::vector<Tangents> completed(const std::vector<Key>& keys) {
  QVAnimationChannel channel;
  for (const Key& k : keys) {
    channel.addKeyframeWithTangents(QVTime(k.seconds), k.value, k.in, k.out, k.inTangent,
                                    k.outTangent);
  }
  channel.computeTangents();
  std::vector<Tangents> tangents;
  for (const QVKeyframe& key : channel.getKeyframes())
    tangents.push_back({key.in.tangent, key.out.tangent});
  return tangents;
}

void expectNear(const NBXVec2f& actual, float x, float y) {
  EXPECT_NEAR(actual.x(), x, kTolerance);
  EXPECT_NEAR(actual.y(), y, kTolerance);
}

const float kHalfRoot2 = std::sqrt(0.5f);

TEST(TangentCompletionTest, TwoLinearKeysPointAlongTheLine) {
  // One second and one unit of value make 45 degrees, so both parts are the root of one half. The
  // outer sides have no neighbour and lie flat.
  const auto t = completed({{0, 0, kLinear, kLinear}, {1, 1, kLinear, kLinear}});
  ASSERT_EQ(t.size(), 2u);
  expectNear(t[0].in, -1, 0);
  expectNear(t[0].out, kHalfRoot2, kHalfRoot2);
  expectNear(t[1].in, -kHalfRoot2, -kHalfRoot2);
  expectNear(t[1].out, 1, 0);
}

// The middle key's angle is the time-weighted mean of the slopes on both
// sides: 2/3 of 45 degrees and 1/3 of 0, that is 30 degrees.
TEST(TangentCompletionTest, SmoothMiddleKeyTakesTheWeightedMeanOfTheSlopes) {
  // The segments last 1 s and 2 s, and each slope is weighted by the length of the other segment,
  // so the nearer neighbour counts more: 45 * 2/3 + 0 * 1/3 = 30 degrees.
  const auto t = completed(
      {{0, 0, kSmooth, kSmooth}, {1, 1, kSmooth, kSmooth}, {3, 1, kSmooth, kSmooth}});
  ASSERT_EQ(t.size(), 3u);
  const float cos30 = std::sqrt(3.0f) / 2;
  expectNear(t[1].in, -cos30, -0.5f);
  expectNear(t[1].out, cos30, 0.5f);
  // The end keys have one neighbour only and follow the line to it: 45 degrees at the first key,
  // level at the last.
  expectNear(t[0].out, kHalfRoot2, kHalfRoot2);
  expectNear(t[0].in, -1, 0);
  expectNear(t[2].in, -1, 0);
  expectNear(t[2].out, 1, 0);
}

TEST(TangentCompletionTest, SmoothKeysOnAStraightLineFollowIt) {
  const auto t = completed(
      {{0, 0, kSmooth, kSmooth}, {1, 2, kSmooth, kSmooth}, {2, 4, kSmooth, kSmooth}});
  ASSERT_EQ(t.size(), 3u);
  // The slope is 2 on both sides, so the mean is that same line, (1, 2) divided by its length, the
  // root of 5.
  const float c = 1 / std::sqrt(5.0f);
  const float s = 2 / std::sqrt(5.0f);
  expectNear(t[0].in, -1, 0);
  expectNear(t[0].out, c, s);
  expectNear(t[1].in, -c, -s);
  expectNear(t[1].out, c, s);
  expectNear(t[2].in, -c, -s);
  expectNear(t[2].out, 1, 0);
}

TEST(TangentCompletionTest, FlatAndFixedSidesPointTheirWay) {
  const auto t = completed({
      {0, 0, kFixed, kFixed, NBXVec2f(2, 1), NBXVec2f(0, 0)},
      {1, 5, kFlat, kFixed, NBXVec2f(3, 3), NBXVec2f(-2, 1)},
      {2, 0, kFixed, kFlat, NBXVec2f(-3, 1), NBXVec2f(-7, 7)},
      {3, 0, kFixed, kFixed, NBXVec2f(0, 0), NBXVec2f(0, -2)},
  });
  ASSERT_EQ(t.size(), 4u);
  // Only the sign of x is turned when a FIXED tangent points the wrong way: (2, 1) becomes (-2, 1)
  // with y and length kept. A zero tangent becomes flat, as on the out side here, but (0, -2)
  // stays because it has a direction. FLAT sides ignore what they are given.
  expectNear(t[0].in, -2, 1);
  expectNear(t[0].out, 1, 0);
  expectNear(t[1].in, -1, 0);
  expectNear(t[1].out, 2, 1);
  expectNear(t[2].in, -3, 1);
  expectNear(t[2].out, 1, 0);
  expectNear(t[3].in, -1, 0);
  expectNear(t[3].out, 0, -2);
}

TEST(TangentCompletionTest, StepSidesKeepTheirTangents) {
  // Zero tangents are included because a STEP side, unlike a FIXED one, must not have them
  // replaced by flat ones.
  const auto t = completed({
      {0, 0, kStep, kStep, NBXVec2f(0, 0), NBXVec2f(5, 6)},
      {1, 9, kStep, kStep, NBXVec2f(-3, 4), NBXVec2f(0, 0)},
  });
  ASSERT_EQ(t.size(), 2u);
  expectNear(t[0].in, 0, 0);
  expectNear(t[0].out, 5, 6);
  expectNear(t[1].in, -3, 4);
  expectNear(t[1].out, 0, 0);
}

// A smooth side beside a side of another kind follows that side: its
// tangent when it has one, the line to the neighbour when it is LINEAR.
TEST(TangentCompletionTest, SmoothSideFollowsTheOtherSideOfItsKey) {
  const float slope1 = std::atan(1.0f);  // from (0, 0) to (1, 1)
  const float slope2 = std::atan(2.0f);  // from (1, 1) to (2, 3)
  const auto along = [](float angle) { return NBXVec2f(std::cos(angle), std::sin(angle)); };
  // inAngle is the direction of the curve through the key, and outGiven the tangent handed in for
  // the out side. The STEP row gives a zero tangent, which has no direction to follow, so the
  // smooth side lies flat.
  const struct {
    int32_t in;
    int32_t out;
    NBXVec2f outGiven;
    float inAngle;
    NBXVec2f outExpected;
  } cases[] = {
      {kSmooth, kLinear, NBXVec2f(), slope2, along(slope2)},
      {kSmooth, kFixed, NBXVec2f(2, 1), std::atan(0.5f), NBXVec2f(2, 1)},
      {kSmooth, kStep, NBXVec2f(), 0, NBXVec2f()},
      {kLinear, kSmooth, NBXVec2f(), slope1, along(slope1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << "/" << c.out);
    // Only the middle key is under test; its LINEAR neighbours supply the different slopes 1 and
    // 2, so following the wrong side would show.
    const auto t = completed({{0, 0, kLinear, kLinear},
                              {1, 1, c.in, c.out, NBXVec2f(), c.outGiven},
                              {2, 3, kLinear, kLinear}});
    ASSERT_EQ(t.size(), 3u);
    // The in tangent runs backwards along that angle, hence both signs are turned.
    expectNear(t[1].in, -std::cos(c.inAngle), -std::sin(c.inAngle));
    expectNear(t[1].out, c.outExpected.x(), c.outExpected.y());
  }
}

TEST(TangentCompletionTest, SingleKeyPointsFlatBothWays) {
  // With no neighbour on either side there is no line to follow, so even LINEAR ends flat.
  const auto t = completed({{4, 2, kSmooth, kLinear}});
  ASSERT_EQ(t.size(), 1u);
  expectNear(t[0].in, -1, 0);
  expectNear(t[0].out, 1, 0);
}

// Given tangents of LINEAR and SMOOTH sides are replaced by computed ones.
TEST(TangentCompletionTest, LinearSidesLoseTheirGivenTangents) {
  // Equal values make the line level, so any remainder of (9, 9) would stand out.
  const auto t = completed({{0, 0, kLinear, kLinear, NBXVec2f(9, 9), NBXVec2f(9, 9)},
                            {1, 0, kLinear, kLinear, NBXVec2f(9, 9), NBXVec2f(9, 9)}});
  ASSERT_EQ(t.size(), 2u);
  expectNear(t[0].out, 1, 0);
  expectNear(t[1].in, -1, 0);
}

// The FLAT in side has its tangent replaced and the STEP out side keeps a zero one; neither may
// change the weight of 1.
TEST(TangentCompletionTest, WeightsOfFlatAndFixedSidesStayPositive) {
  QVAnimationChannel channel;
  channel.addKeyframe(QVTime(0), 0, kFlat, kStep);
  channel.computeTangents();
  EXPECT_EQ(channel.getKeyframes()[0].in.weight, 1.0f);
  EXPECT_EQ(channel.getKeyframes()[0].out.weight, 1.0f);
}

}  // namespace
