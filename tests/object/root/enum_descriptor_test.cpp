/*
 * Checks how NBXEnumDescriptor maps names to ids and back, how it reports failures and when two
 * descriptors are equal. Each test builds its own descriptors.
 */
#include "object/root/enum_descriptor.h"

#include "object/root/enum_exception.h"
#include "tests/object/attribute/attribute_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EnumDescriptorTest, AnIdMapsBackToItsFirstName) {
  NBXEnumDescriptor interpolation("Interpolation");
  interpolation.addValue("LINEAR", 0);
  // Shares id 0 with LINEAR: both names lead to 0, but 0 leads back to LINEAR alone.
  interpolation.addValue("STRAIGHT", 0);
  interpolation.addValue("SMOOTH", 1);
  EXPECT_EQ(std::string(interpolation.nameForId(0).c_str()), "LINEAR");
  EXPECT_EQ(interpolation.idForName("STRAIGHT"), 0);
  EXPECT_TRUE(interpolation.hasId(1));
  EXPECT_FALSE(interpolation.hasId(2));
}

TEST(EnumDescriptorTest, FailuresChangeNothing) {
  NBXEnumDescriptor interpolation("Interpolation");
  interpolation.addValue("LINEAR", 0);
  // The taken name is refused before id 3 is stored.
  EXPECT_EQ(failureOf([&] { interpolation.addValue("LINEAR", 3); }), "Duplicate enum value");
  EXPECT_FALSE(interpolation.hasId(3));
  EXPECT_EQ(failureOf([&] { interpolation.idForName("linear"); }), "Invalid enum name 'linear'");
  EXPECT_EQ(failureOf([&] { interpolation.nameForId(-9); }), "Invalid enum id -9");
}

TEST(EnumDescriptorTest, DescriptorsEqualByNameAlone) {
  NBXEnumDescriptor first("Modes");
  NBXEnumDescriptor second("Modes");
  first.addValue("ON", 1);
  // One holds a value and the other none, yet they are equal.
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first != NBXEnumDescriptor("modes"));
}

}  // namespace
