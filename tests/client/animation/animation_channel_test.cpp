/*
 * Checks an animation channel: how its destination text is split and joined, how keyframes are
 * kept in order, and how interpolation and beyond modes turn into text and back. Keyframes stay
 * sorted by time, and those of equal time keep the order in which they were added, which also
 * decides which one a replacement hits. Mode texts that are not recognised fall back to a default
 * instead of failing, but asking an empty channel for its first or last keyframe throws.
 */
#include "client/animation/animation_channel.h"
#include "client/animation/animation_exception.h"
#include "object/reflection/class.h"
#include "tests/support/failure_text.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kLinear = QVInterpolation::kLinear;
constexpr int32_t kSmooth = QVInterpolation::kSmooth;

std::vector<float> valuesOf(const QVAnimationChannel& channel) {
  std::vector<float> values;
  for (const QVKeyframe& key : channel.getKeyframes()) values.push_back(key.value);
  return values;
}

// The colon ends the target, so dots before it belong to the target, as in a.b:c.d. A separator
// appears only between parts that exist: node:msg gets no trailing dot and msg.x no leading colon.
TEST(AnimationChannelTest, DestinationJoinsOnlyTheNonEmptyParts) {
  struct Case {
    const char* destination;
    const char* target;
    const char* name;
    const char* joined;
  } cases[] = {
      {"node:msg.x", "node", "msg.x", "node:msg.x"},
      {"a.b:c.d", "a.b", "c.d", "a.b:c.d"},
      {"msg.x", "", "msg.x", "msg.x"},
      {"node:msg", "node", "msg", "node:msg"},
      {"a/b:c.d.e", "a/b", "c.d.e", "a/b:c.d.e"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    QVAnimationChannel channel;
    channel.setDestination(c.destination);
    EXPECT_STREQ(channel.getTargetAddress().c_str(), c.target);
    EXPECT_STREQ(channel.getName().c_str(), c.name);
    EXPECT_STREQ(channel.getDestination().c_str(), c.joined);
  }
}

// Without a message the destination is target "." channel, which reads back
// as a message: the round trip loses the target.
TEST(AnimationChannelTest, DestinationWithoutMessageReadsBackAsMessage) {
  QVAnimationChannel channel;
  channel.setDestination("node:.x");
  EXPECT_STREQ(channel.getDestination().c_str(), "node.x");
  // node.x no longer contains a colon, so all of it is taken as the name and the target becomes
  // empty.
  channel.setDestination(channel.getDestination());
  EXPECT_STREQ(channel.getTargetAddress().c_str(), "");
  EXPECT_STREQ(channel.getName().c_str(), "node.x");
  EXPECT_STREQ(channel.getDestination().c_str(), "node.x");
}

// A new keyframe goes behind those of the same time: 12 at time 1 lands after 10 and 11 but before
// 20 at time 2.
TEST(AnimationChannelTest, KeyframesOfEqualTimeStayInTheOrderAdded) {
  QVAnimationChannel channel;
  channel.addKeyframe(QVTime(2), 20, kLinear, kLinear);
  channel.addKeyframe(QVTime(1), 10, kLinear, kLinear);
  channel.addKeyframe(QVTime(1), 11, kLinear, kLinear);
  channel.addKeyframe(QVTime(3), 30, kLinear, kLinear);
  channel.addKeyframe(QVTime(1), 12, kLinear, kLinear);
  EXPECT_EQ(valuesOf(channel), (std::vector<float>{10, 11, 12, 20, 30}));
  EXPECT_EQ(channel.firstKeyframe().value, 10);
  EXPECT_EQ(channel.lastKeyframe().value, 30);
}

TEST(AnimationChannelTest, NewKeyframeHasWeightOneAndTheGivenSides) {
  QVAnimationChannel channel;
  channel.addKeyframeWithTangents(QVTime(1.5f), 4, kSmooth, QVInterpolation::kFixed,
                                  NBXVec2f(-1, 2), NBXVec2f(3, 4));
  channel.addKeyframe(QVTime(2), 5, QVInterpolation::kStep, kLinear);
  const QVKeyframe& fixed = channel.getKeyframes()[0];
  // 1.5 seconds is exact in binary floating point, so the conversion to 1500000 microseconds can
  // be compared without a tolerance.
  EXPECT_EQ(fixed.time.getMicroseconds(), 1500000);
  EXPECT_EQ(fixed.in.interpolation, kSmooth);
  EXPECT_EQ(fixed.out.interpolation, QVInterpolation::kFixed);
  EXPECT_EQ(printed(fixed.in.tangent), "[-1,2]");
  EXPECT_EQ(printed(fixed.out.tangent), "[3,4]");
  EXPECT_EQ(fixed.in.weight, 1.0f);
  EXPECT_EQ(fixed.out.weight, 1.0f);
  // The variant without tangents leaves them at zero.
  EXPECT_EQ(printed(channel.getKeyframes()[1].out.tangent), "[0,0]");
}

// The result equals removing the first keyframe of that time and adding the new one: 10 goes, and
// 99 lands behind 11, not in the place of 10.
TEST(AnimationChannelTest, SetKeyframeReplacesOnlyTheFirstOfItsTime) {
  QVAnimationChannel channel;
  channel.addKeyframe(QVTime(1), 10, kLinear, kLinear);
  channel.addKeyframe(QVTime(1), 11, kLinear, kLinear);
  channel.addKeyframe(QVTime(2), 20, kLinear, kLinear);
  channel.setKeyframeWithTangents(QVTime(1), 99, kLinear, kLinear, NBXVec2f(), NBXVec2f());
  EXPECT_EQ(valuesOf(channel), (std::vector<float>{11, 99, 20}));
  // No keyframe has time 5, so nothing is replaced and this is a plain add.
  channel.setKeyframeWithTangents(QVTime(5), 50, kLinear, kLinear, NBXVec2f(), NBXVec2f());
  EXPECT_EQ(valuesOf(channel), (std::vector<float>{11, 99, 20, 50}));
  channel.removeKeyframes();
  EXPECT_TRUE(channel.getKeyframes().empty());
}

// Callers must make sure there is a keyframe first, since there is no neutral value to return.
TEST(AnimationChannelTest, EmptyChannelHasNoFirstOrLastKeyframe) {
  QVAnimationChannel channel;
  EXPECT_EQ(failureOf<QVEmptyChannelException>([&] { channel.firstKeyframe(); }),
            "Empty animation channel");
  EXPECT_EQ(failureOf<QVEmptyChannelException>([&] { channel.lastKeyframe(); }),
            "Empty animation channel");
}

// The TAN_ prefix is optional, but the rest must match exactly. Lower case, a missing underscore,
// a trailing space or empty text all give 1, which is SMOOTH.
TEST(AnimationChannelTest, InterpolationTexts) {
  const struct {
    const char* text;
    int32_t value;
  } parsed[] = {
      {"LINEAR", 0}, {"TAN_LINEAR", 0}, {"FLAT", 2},   {"TAN_FLAT", 2},   {"STEP", 3},
      {"TAN_STEP", 3}, {"FIXED", 4},    {"TAN_FIXED", 4}, {"SMOOTH", 1},  {"TAN_SMOOTH", 1},
      {"linear", 1}, {"", 1},           {"TAN_", 1},   {"TANLINEAR", 1}, {"LINEAR ", 1},
  };
  for (const auto& c : parsed) {
    EXPECT_EQ(QVAnimationChannel::interpolationFromString(c.text), c.value) << c.text;
  }
  // The index is the value; the last entry, 5, lies past the known modes and yields SMOOTH, as -1
  // does below.
  const char* const names[] = {"LINEAR", "SMOOTH", "FLAT", "STEP", "FIXED", "SMOOTH"};
  for (int32_t value = 0; value < 6; ++value) {
    EXPECT_STREQ(QVAnimationChannel::interpolationToString(value).c_str(), names[value]);
  }
  EXPECT_STREQ(QVAnimationChannel::interpolationToString(-1).c_str(), "SMOOTH");
}

// One PRE_ or POST_ prefix is accepted for the modes 1 to 5. RELATIVE and INHERIT are known only
// without a prefix, so PRE_RELATIVE gives 0, the same result as for unknown text.
TEST(AnimationChannelTest, BeyondTexts) {
  const struct {
    const char* text;
    int32_t value;
  } parsed[] = {
      {"CYCLE", 1},          {"PRE_CYCLE", 1},         {"POST_CYCLE", 1},
      {"CYCLE_OFFSET", 2},   {"PRE_CYCLE_OFFSET", 2},  {"POST_CYCLE_OFFSET", 2},
      {"IDENTITY", 3},       {"PRE_IDENTITY", 3},      {"POST_IDENTITY", 3},
      {"LINEAR", 4},         {"PRE_LINEAR", 4},        {"POST_LINEAR", 4},
      {"OSCILLATE", 5},      {"PRE_OSCILLATE", 5},     {"POST_OSCILLATE", 5},
      {"RELATIVE", 6},       {"PRE_RELATIVE", 0},      {"POST_RELATIVE", 0},
      {"INHERIT", 7},        {"PRE_INHERIT", 0},       {"CONSTANT", 0},
      {"PRE_CONSTANT", 0},   {"cycle", 0},             {"PRE_POST_CYCLE", 0},
  };
  for (const auto& c : parsed) {
    EXPECT_EQ(QVAnimationChannel::beyondFromString(c.text), c.value) << c.text;
  }
  // The ninth name belongs to value 8, which is out of range and falls back to CONSTANT.
  const char* const names[] = {"CONSTANT", "CYCLE",     "CYCLE_OFFSET", "IDENTITY", "LINEAR",
                               "OSCILLATE", "RELATIVE", "INHERIT",      "CONSTANT"};
  for (int32_t value = 0; value < 9; ++value) {
    EXPECT_STREQ(QVAnimationChannel::beyondToString(value).c_str(), names[value]);
  }
}

// RELATIVE extends after the last keyframe but not before the first.
TEST(AnimationChannelTest, WhichModesExtend) {
  const struct {
    int32_t mode;
    bool before;
    bool after;
  } cases[] = {
      {QVBeyondMode::kConstant, false, false}, {QVBeyondMode::kCycle, true, true},
      {QVBeyondMode::kCycleOffset, true, true}, {QVBeyondMode::kIdentity, true, true},
      {QVBeyondMode::kLinear, true, true},      {QVBeyondMode::kOscillate, true, true},
      {QVBeyondMode::kRelative, false, true},   {QVBeyondMode::kInherit, false, false},
  };
  // The same mode is set on both sides, so a difference between the two answers comes from the
  // side alone. CONSTANT and INHERIT extend on neither.
  for (const auto& c : cases) {
    QVAnimationChannel channel;
    channel.setBefore(c.mode);
    channel.setAfter(c.mode);
    EXPECT_EQ(channel.extendsBefore(), c.before) << c.mode;
    EXPECT_EQ(channel.extendsAfter(), c.after) << c.mode;
  }
}

// The destination is shown in its three parts, Root/T, pos and x. The before mode was not set and
// shows its default, CONSTANT, and an empty line closes the dump.
TEST(AnimationChannelTest, DumpShowsNamesModesAndOneLinePerKeyframe) {
  QVAnimationChannel channel;
  channel.setDestination("Root/T:pos.x");
  channel.setAfter(QVBeyondMode::kCycle);
  channel.addKeyframeWithTangents(QVTime(1.5f), 2.5f, kLinear, QVInterpolation::kStep,
                                  NBXVec2f(-1, 0), NBXVec2f(1, 0.5f));
  EXPECT_EQ(printed(channel),
            "  targetAddress 'Root/T'\n"
            "  msgName pos\n"
            "  channelName x\n"
            "  before CONSTANT\n"
            "  after CYCLE\n"
            "    time 1.500000  value 2.5  in.tangent [-1,0]  in.interpolation LINEAR"
            "  out.tangent [1,0.5]  out.interpolation STEP\n"
            "\n");
}

TEST(AnimationChannelTest, CopyHoldsTheSameFields) {
  QVAnimationChannel channel;
  channel.setDestination("n:m.c");
  channel.setBefore(QVBeyondMode::kOscillate);
  channel.addKeyframe(QVTime(1), 1, kLinear, kSmooth);
  const QVAnimationChannel copy(channel);
  // Comparing the dumps covers the destination parts, both modes and the keyframe's time, value,
  // tangents and interpolations, but not the weights, which the dump leaves out.
  EXPECT_EQ(printed(copy), printed(channel));
  // The registered class name differs from the C++ name, so a lookup by name has to use QVChannel.
  EXPECT_STREQ(copy.getClass()->getName().c_str(), "QVChannel");
}

}  // namespace
