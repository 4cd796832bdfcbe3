/*
 * Checks that ids start at 1 and that every new object, a copy included, draws one not given out
 * before.
 */
#include "base/unique_base.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs first in this program: nothing else drew an id before.
TEST(UniqueBaseTest, FirstIdsAreOneAndTwo) {
  NBXUniqueBase first;
  NBXUniqueBase second;
  EXPECT_EQ(first.getUniqueId(), 1u);
  EXPECT_EQ(second.getUniqueId(), 2u);
}

TEST(UniqueBaseTest, IdsAreNeverReused) {
  std::set<uint32_t> seen;
  for (int i = 0; i < 100; ++i) {
    // Each object dies at the end of its pass, so a reused id would show up on the next one.
    NBXUniqueBase object;
    EXPECT_TRUE(seen.insert(object.getUniqueId()).second);
  }
}

TEST(UniqueBaseTest, CopyGetsAnIdOfItsOwn) {
  NBXUniqueBase original;
  NBXUniqueBase copy(original);
  EXPECT_NE(copy.getUniqueId(), original.getUniqueId());
}

}  // namespace
