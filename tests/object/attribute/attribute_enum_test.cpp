/*
 * Checks the enumeration attribute, which holds an id and relies on a descriptor for the names
 * that belong to it. The fixture provides two descriptors that overlap on purpose, so the tests
 * can tell a conversion by name from one by id. Values arrive as text, channel numbers, other
 * attributes or stream bodies, and each path has its own answer to an id that the descriptor does
 * not know.
 */
#include "object/attribute/attribute_enum.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/root/enum_exception.h"

#include "tests/object/attribute/attribute_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// GoogleTest builds a new fixture for each test, so the descriptors start from these values each
// time.
class AttributeEnumTest : public ::testing::Test {
protected:
  AttributeEnumTest() : interpolation_("Interpolation"), other_("Other") {
    interpolation_.addValue("LINEAR", 0);
    interpolation_.addValue("SMOOTH", 1);
    // A second name for id 0. It is accepted when parsing, but the id prints as LINEAR, the name
    // added first.
    interpolation_.addValue("STRAIGHT", 0);
    interpolation_.addValue("REVERSED", -1);
    // SMOOTH has id 1 in the first descriptor and 5 here, while id 1 is named SHARP here. Mixing
    // up names and ids thus gives a visible difference.
    other_.addValue("SMOOTH", 5);
    other_.addValue("SHARP", 1);
  }

  NBXEnumDescriptor interpolation_;
  NBXEnumDescriptor other_;
};

TEST_F(AttributeEnumTest, ParsesNamesAndNumbers) {
  struct Case {
    const char* input;
    const char* expected;  // the text afterwards, or the failure
  };
  // Names are matched with their case. Other text is tried as a number and rounded: "0.6" becomes
  // id 1, where cutting it off would give LINEAR. A number without a matching id, or one far
  // beyond the integer range, fails with the text as it was entered.
  const Case cases[] = {
      {"SMOOTH", "SMOOTH"},     {"1", "SMOOTH"},
      {"0.6", "SMOOTH"},        {"STRAIGHT", "LINEAR"},
      {"-1.0", "REVERSED"},
      {"smooth", "Invalid enum name 'smooth'"},
      {"7", "Invalid enum name '7'"},
      {"1e300", "Invalid enum name '1e300'"},
  };
  for (const Case& c : cases) {
    NBXAttributeEnum mode(&interpolation_);
    const std::string failure = failureOf([&] { mode.fromString(c.input); });
    EXPECT_EQ(failure.empty() ? textOf(mode) : failure, c.expected) << c.input;
  }
}

TEST_F(AttributeEnumTest, ChannelsAndTypedSourcesAdmitKnownIdsOnly) {
  struct Case {
    double channelValue;
    const char* expected;
  };
  // The results fit adding a half and dropping the fraction: 0.7 gives 1.2 and id 1, -0.7 gives
  // -0.2 and id 0. An unknown id leaves the attribute undefined without an exception.
  const Case cases[] = {
      {0.7, "SMOOTH"},
      {-0.7, "LINEAR"},
      // A whole number is that id, a negative one too.
      {-1.0, "REVERSED"},
      {5.0, "<undefined>"},
      {std::numeric_limits<double>::infinity(), "<undefined>"},
  };
  for (const Case& c : cases) {
    NBXAttributeEnum mode(&interpolation_);
    mode.setChannelValue(0, c.channelValue);
    EXPECT_EQ(textOf(mode), c.expected) << c.channelValue;
  }

  NBXAttributeEnum mode(&interpolation_);
  mode = NBXAttributeFloat(0.6f);
  EXPECT_EQ(mode.getValue(), 1);
  mode = NBXAttributeInt32(0);
  EXPECT_EQ(mode.getValue(), 0);
  // Copying the id would fail, as this descriptor has no 5. SMOOTH is looked up here and gives id
  // 1.
  mode = NBXAttributeEnum(&other_, 5);  // another enumeration: by name
  EXPECT_EQ(textOf(mode), "SMOOTH");
  NBXAttributeEnum sameName(&interpolation_);
  sameName = NBXAttributeString("LINEAR");
  EXPECT_EQ(sameName.getValue(), 0);
  // In contrast to a channel value, an unknown id from a typed source throws.
  EXPECT_EQ(failureOf([&] { mode = NBXAttributeInt32(7); }), "Invalid enum name '7'");
}

TEST_F(AttributeEnumTest, KeysEqualityAndFailures) {
  NBXAttributeEnum undefined(&interpolation_);
  EXPECT_EQ(textOf(undefined), "<undefined>");
  EXPECT_EQ(keyText(undefined.getKey()), "[AEnum:0]");
  // Equality compares the ids and not the descriptors: id 1 is SMOOTH in one and SHARP in the
  // other, yet the two are equal.
  EXPECT_TRUE(NBXAttributeEnum(&interpolation_, 1).equals(NBXAttributeEnum(&other_, 1)));
  EXPECT_EQ(NBXAttributeEnum(&interpolation_, 1).getHashValue(), 1);
  EXPECT_EQ(failureOf([&] { undefined.getValue(); }), "Undefined value of type class NBXAttributeEnum");
  EXPECT_EQ(failureOf([&] { undefined.setValue(4); }), "Invalid enum id 4");
  EXPECT_EQ(failureOf([&] { undefined.clone(); }), "Clone not implemented");
}

TEST_F(AttributeEnumTest, StreamBodyNamesTheEnumeration) {
  const NBXBuffer body = bodyOf(NBXAttributeEnum(&interpolation_, 1));
  // After the defined flag come the descriptor's name, 0D = 13 characters of two bytes each, and
  // then the id.
  EXPECT_EQ(hex(body),
            "DA 0F DA 02 01 DA 0B 00 00 00 0D 00 49 00 6E 00 74 00 65 00 72 00 70 00 6F 00 6C 00 "
            "61 00 74 00 69 00 6F 00 6E DA 05 00 00 00 01");
  NBXAttributeEnum read(&interpolation_);
  readBody(body, read);
  EXPECT_EQ(read.getValue(), 1);

  NBXAttributeEnum foreign(&other_);
  EXPECT_EQ(failureOf([&] { readBody(body, foreign); }),
            "Persistent read failed, Enum class doesn't match");
  // The flag was taken from the stream before the names were compared, so a failed read still
  // changes the attribute.
  EXPECT_TRUE(foreign.isDefined());

  // A different descriptor object with the same name passes the comparison, which goes by name.
  // Having no values, it then refuses the id 5.
  NBXEnumDescriptor fewer("Other");
  NBXAttributeEnum missing(&fewer);
  EXPECT_EQ(failureOf([&] { readBody(bodyOf(NBXAttributeEnum(&other_, 5)), missing); }),
            "Invalid enum id 5");
}

}  // namespace
