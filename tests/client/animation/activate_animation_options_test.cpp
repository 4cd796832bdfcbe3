/*
 * Pins down the defaults, the printed form and the play mode conversions of the animation options.
 * Most tests set fields and compare the printed text, which leaves out the watch ID, so that field
 * is checked by its getter. Times print in seconds with six decimals, while speed prints in its
 * shortest form.
 */
#include "client/animation/activate_animation_options.h"
#include "tests/support/memory_log.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

namespace {

TEST(ActivateAnimationOptionsTest, DefaultsPrintAsTheyAre) {
  QVActivateAnimationOptions options;
  EXPECT_EQ(printed(options),
            "offset=0.000000,skip=0.000000,end=INF,playMode=FORWARD,enableFinish=true,name=,"
            "speed=1");
  EXPECT_EQ(options.getWatchID(), 0);
  EXPECT_EQ(options.getEnd(), QVTime::INF());
}

// The skip of -250000 microseconds prints as -0.250000, so negative times pass through unclamped.
TEST(ActivateAnimationOptionsTest, EveryFieldPrintsButTheWatchID) {
  QVActivateAnimationOptions options;
  options.setOffsetFromFloat(1.5f);
  options.setSkip(QVTime::fromMicroseconds(-250000));
  options.setEndFromFloat(2);
  options.setPlayMode(QVPlayMode::kStop);
  options.setEnableFinish(false);
  options.setName("intro");
  options.setWatchID(7);
  options.setSpeed(0.25f);
  EXPECT_EQ(printed(options),
            "offset=1.500000,skip=-0.250000,end=2.000000,playMode=STOP,enableFinish=false,"
            "name=intro,speed=0.25");
  EXPECT_EQ(options.getOffsetToFloat(), 1.5f);
}

// Every field set here returns to its default except the name, so a caller reusing the options
// must reset the name itself.
TEST(ActivateAnimationOptionsTest, SetDefaultsKeepsTheName) {
  QVActivateAnimationOptions options;
  options.setName("kept");
  options.setPlayMode(QVPlayMode::kLast);
  options.setSpeed(3);
  options.setWatchID(4);
  options.setEnableFinish(false);
  options.setEnd(QVTime(1));
  options.setDefaults();
  EXPECT_EQ(printed(options),
            "offset=0.000000,skip=0.000000,end=INF,playMode=FORWARD,enableFinish=true,"
            "name=kept,speed=1");
  EXPECT_EQ(options.getWatchID(), 0);
}

// Both bounds are exclusive: zero, negative times and infinity mean no end, while one microsecond
// and INT64_MAX - 1 count as one.
TEST(ActivateAnimationOptionsTest, HasEndOnlyBetweenZeroAndInfinity) {
  const struct {
    QVTime end;
    bool hasEnd;
  } cases[] = {
      {QVTime::INF(), false},
      {QVTime(), false},
      {QVTime::fromMicroseconds(-1), false},
      {QVTime::fromMicroseconds(1), true},
      {QVTime::fromMicroseconds(INT64_MAX - 1), true},
  };
  for (const auto& c : cases) {
    QVActivateAnimationOptions options;
    options.setEnd(c.end);
    EXPECT_EQ(options.hasEnd(), c.hasEnd) << c.end.getMicroseconds();
  }
}

// A row's position is its mode value. Codes are not unique: FIRST and BACKWARD share 0, FORWARD
// and LAST share 3, so a mode cannot be recovered from its code.
TEST(ActivateAnimationOptionsTest, PlayModeTextsAndCodes) {
  const struct {
    const char* name;
    int32_t code;
  } modes[] = {{"FIRST", 0}, {"FORWARD", 3}, {"BACKWARD", 0},
               {"LAST", 3},  {"DEMAND", 4},  {"STOP", 5}};
  for (int32_t mode = 0; mode < 6; ++mode) {
    QVActivateAnimationOptions options;
    options.setPlayModeFromString(modes[mode].name);
    EXPECT_EQ(options.getPlayMode(), mode);
    EXPECT_STREQ(options.getPlayModeToString().c_str(), modes[mode].name);
    EXPECT_EQ(options.getPlayModeCode(), modes[mode].code);
  }
  QVActivateAnimationOptions options;
  // The numeric setter does not reject values outside 0 to 5. They print as <unknown> and get code
  // 3, the same as FORWARD.
  for (int32_t mode : {-1, 6}) {
    options.setPlayMode(mode);
    EXPECT_STREQ(options.getPlayModeToString().c_str(), "<unknown>");
    EXPECT_EQ(options.getPlayModeCode(), 3);
  }
}

// Names must match exactly, including case. Each failed call logs one warning and leaves kDemand
// in place.
TEST(ActivateAnimationOptionsTest, UnknownPlayModeTextKeepsTheModeAndWarns) {
  MemoryLog log;
  QVActivateAnimationOptions options;
  options.setPlayMode(QVPlayMode::kDemand);
  options.setPlayModeFromString("MSTOP");
  options.setPlayModeFromString("stop");
  EXPECT_EQ(options.getPlayMode(), QVPlayMode::kDemand);
  EXPECT_EQ(log.reports(), (std::vector<std::string>{"WARNING |Unknown playMode type MSTOP",
                                                     "WARNING |Unknown playMode type stop"}));
}

}  // namespace
