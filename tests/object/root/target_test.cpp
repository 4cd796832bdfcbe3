/*
 * Checks the texts of the lookup exceptions, that targets get ids of their own, and the map that
 * finds a target by its id. The map test follows one target through adding, finding and removing,
 * with a second one that is never added as the unknown id.
 */
#include "object/root/target.h"
#include "object/root/target_exception.h"
#include "object/root/target_id_to_pointer_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TargetTest, LookupFailureTexts) {
  struct Case {
    // Holds a copy, because what() is called on a temporary exception that is gone before the loop
    // reads the row.
    std::string text;
    const char* expected;
  };
  // The last row is the largest unsigned 32-bit id; printed as a signed number it would come out
  // as -1.
  const Case cases[] = {
      {NBXTargetNameNotFoundException("x").what(), "Target 'x' not found!"},
      {NBXTargetNameNotFoundException("Effect", "glow").what(), "Effect 'glow' not found!"},
      {NBXDuplicateTargetNameException("x").what(), "Duplicate name 'x'."},
      {NBXDuplicateTargetNameException("x", "in T1").what(), "Duplicate name 'x': in T1."},
      {NBXTargetIDNotFoundException(7).what(), "TargetID 7 not found!"},
      {NBXTargetIDNotFoundException(4294967295u).what(), "TargetID 4294967295 not found!"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(TargetTest, TargetsHaveTheirOwnIds) {
  const NBXTarget first;
  const NBXTarget second;
  // A copy is a target in its own right, so it must not take over the id of its source.
  const NBXTarget copy(first);
  EXPECT_NE(first.getUniqueId(), second.getUniqueId());
  EXPECT_NE(copy.getUniqueId(), first.getUniqueId());
}

TEST(TargetTest, MapFindsTargetsByIdUntilRemoved) {
  NBXTarget target;
  NBXTarget other;
  NBXTargetIDToPointerMap targets;
  targets.add(&target);
  EXPECT_EQ(targets.find(target.getUniqueId()), &target);
  try {
    targets.find(other.getUniqueId());
    FAIL() << "found a target never added";
  } catch (const NBXTargetNotFoundException& e) {
    EXPECT_EQ(std::string(e.what()),
              "TargetID " + std::to_string(other.getUniqueId()) + " not found!");
  }
  EXPECT_THROW(targets.remove(&other), NBXTargetIDNotFoundException);
  targets.remove(&target);
  EXPECT_THROW(targets.find(target.getUniqueId()), NBXTargetIDNotFoundException);
  // Removal is not repeatable: the id is unknown by now, so a second attempt throws just as for a
  // target never added.
  EXPECT_THROW(targets.remove(&target), NBXTargetIDNotFoundException);
}

}  // namespace
