/*
 * Contrasts an auto-reset event, whose signal is used up by one successful check, with a manual
 * one that stays signalled.
 */
#include "system/sync/win_event.h"

#include <gtest/gtest.h>

namespace {

TEST(WinEventTest, SignalledStates) {
  NBXWinEvent autoReset(false);
  NBXWinEvent manual(true);
  EXPECT_FALSE(autoReset.wait(10));
  autoReset.set();
  manual.set();
  EXPECT_TRUE(autoReset.isSignalled());
  EXPECT_FALSE(autoReset.isSignalled());
  EXPECT_TRUE(manual.wait(10));
  EXPECT_TRUE(manual.isSignalled());
}

}  // namespace
