/*
 * Checks that a value set in a thread data slot is visible only to the thread that set it.
 */
#include "system/sync/thread_data.h"

#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadDataTest, EachThreadSeesItsOwnValue) {
  NBXThreadData slot;
  int mine = 0;
  int theirs = 0;
  slot.set(&mine);
  // Starts as a non-null value, so the null expected below can only come from get() on the other
  // thread.
  void* seenThere = &mine;
  HelperThread([&] {
    seenThere = slot.get();
    slot.set(&theirs);
  }).join();
  EXPECT_EQ(seenThere, nullptr);
  EXPECT_EQ(slot.get(), &mine);
}

}  // namespace
