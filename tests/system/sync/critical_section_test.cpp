/*
 * Checks the scope lock of a critical section by letting a contender try to enter it from another
 * thread. A contender kept out for 100 ms shows that the section is held, and one that enters
 * within 5 seconds shows that it is free.
 */
#include "system/sync/critical_section.h"

#include "tests/support/lock_contender.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

namespace {

using Contender = LockContender<NBXCriticalSectionLock, NBXCriticalSection>;

TEST(CriticalSectionTest, NullLockDoesNothing) {
  NBXCriticalSectionLock hold(nullptr);
  hold.relock();
  EXPECT_EQ(hold.release(), nullptr);
  hold.reset(nullptr);
}

TEST(CriticalSectionTest, LockHoldsOtherThreadsOut) {
  NBXCriticalSection section;
  NBXCriticalSectionLock hold(&section);
  Contender contender(&section);
  EXPECT_FALSE(contender.enteredWithin(100));
  // release() returns the section it let go of, and null for a lock that has none.
  EXPECT_EQ(hold.release(), &section);
  EXPECT_TRUE(contender.enteredWithin(5000));
}

TEST(CriticalSectionTest, ResetMovesTheHold) {
  NBXCriticalSection first;
  NBXCriticalSection second(4000);
  NBXCriticalSectionLock hold(&first);
  // One call gives up the first section and enters the second, as the two contenders show.
  hold.reset(&second);
  {
    Contender onFirst(&first);
    EXPECT_TRUE(onFirst.enteredWithin(5000));
  }
  Contender onSecond(&second);
  EXPECT_FALSE(onSecond.enteredWithin(100));
  hold.release();
  EXPECT_TRUE(onSecond.enteredWithin(5000));
}

TEST(CriticalSectionTest, ReentrantForTheOwner) {
  NBXCriticalSection section;
  NBXCriticalSectionLock outer(&section);
  NBXCriticalSectionLock inner(&section);
  // The owner entered twice, so this takes the count from 2 to 1 and others stay out until the
  // outer lock releases.
  inner.release();
  Contender contender(&section);
  EXPECT_FALSE(contender.enteredWithin(100));
  outer.release();
  EXPECT_TRUE(contender.enteredWithin(5000));
}

}  // namespace
