/*
 * Checks the tick counter against the Windows millisecond clock, scaled to microseconds, and
 * checks that its source can be replaced.
 */
#include "system/time/tick_count.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

uint64_t fixedClock() { return 42; }

TEST(TickCountTest, CountsSystemMillisecondsInMicroseconds) {
  const uint64_t before = GetTickCount64();
  const uint64_t ticks = NBXTickCount::get();
  const uint64_t after = GetTickCount64();
  EXPECT_EQ(ticks % 1000, 0u);
  EXPECT_GE(ticks, before * 1000);
  EXPECT_LE(ticks, after * 1000);
}

TEST(TickCountTest, NeverGoesBack) {
  uint64_t previous = NBXTickCount::get();
  for (int i = 0; i < 10000; ++i) {
    const uint64_t now = NBXTickCount::get();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(TickCountTest, AnInjectedSourceReplacesTheClockUntilReset) {
  // The source is shared static state, so it must be reset before other tests run.
  NBXTickCount::setSource(&fixedClock);
  EXPECT_EQ(NBXTickCount::get(), 42u);
  NBXTickCount::setSource(nullptr);
  // System ticks are multiples of 1000, so they can never equal 42.
  EXPECT_NE(NBXTickCount::get(), 42u);
}

}  // namespace
