/*
 * Checks the attributes that hold one value: bool, integers, floating point numbers and strings.
 * Tables of cases send values in by text, by channel and from other attributes, and the expected
 * results show that each way has its own rules for rounding and for values out of range. The other
 * tests deal with what an undefined attribute still carries, since clearing the state leaves the
 * stored value in place, where equality, printing and streams can see it.
 */
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_exception.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_int64.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_wstring.h"

#include "tests/object/attribute/attribute_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Short factories for the tables below; each call gives a new, undefined attribute.
Attribute int32() { return std::make_shared<NBXAttributeInt32>(); }
Attribute int64() { return std::make_shared<NBXAttributeInt64>(); }
Attribute single() { return std::make_shared<NBXAttributeFloat>(); }
Attribute dual() { return std::make_shared<NBXAttributeDouble>(); }
Attribute boolean() { return std::make_shared<NBXAttributeBool>(); }
Attribute text() { return std::make_shared<NBXAttributeString>(); }
Attribute wide() { return std::make_shared<NBXAttributeWString>(); }

// Returns the same attribute it was given, so that a table row can hold a parsed value in one
// expression.
Attribute withText(Attribute attribute, const char* value) {
  attribute->fromString(value);
  return attribute;
}

TEST(AttributeScalarTest, TextParseAndTextForm) {
  struct Case {
    Attribute attribute;
    const char* input;
    const char* expected;
  };
  // Integer text loses its fraction, so 12.9 gives 12 and -2.5 gives -2, and large numbers stop at
  // the limits of the type. A bool accepts "true" or "t" in either case after blanks, otherwise
  // the whole part of a number decides: 2 is true, 0.99 is not. Only the exact text "<undefined>"
  // clears the state; with a blank behind it, it is parsed as a number and gives 0.
  const Case cases[] = {
      {int32(), "12.9", "12"},
      {int32(), "-2.5", "-2"},
      {int32(), "abc", "0"},
      {int32(), "1e10", "2147483647"},
      {int32(), "-1e10", "-2147483648"},
      {int64(), "-9000000000", "-9000000000"},
      {single(), "1.5", "1.500000"},
      {single(), "<undefined> ", "0.000000"},
      {dual(), "2.25", "2.250000"},
      {boolean(), "true", "True"},
      {boolean(), "  t", "True"},
      {boolean(), "2", "True"},
      {boolean(), "False", "False"},
      {boolean(), "yes", "False"},
      {boolean(), "0.99", "False"},
      {boolean(), "", "False"},
      {text(), "a b", "a b"},
      {wide(), "caf\xE9", "caf\xE9"},
      {int32(), "<undefined>", "<undefined>"},
  };
  for (const Case& c : cases) {
    c.attribute->fromString(c.input);
    EXPECT_EQ(std::string(c.attribute->toString().c_str()), c.expected) << c.input;
  }
}

TEST(AttributeScalarTest, UndefinedTextKeepsTheValue) {
  NBXAttributeFloat value(2.5f);
  // The marker clears only the defined state. The 2.5 remains stored and can still be read through
  // valueToString().
  value.fromString("<undefined>");
  EXPECT_FALSE(value.isDefined());
  EXPECT_EQ(std::string(value.valueToString().c_str()), "2.500000");
}

TEST(AttributeScalarTest, ChannelValuesSaturateAndNeverLeaveTheRange) {
  struct Case {
    Attribute attribute;
    double channelValue;
    const char* expected;
  };
  // Unlike text, channel values are rounded: a half is added and the fraction cut, so -2.9999
  // becomes -2.4999 and then -2. Whole numbers are exempt, or -4.0 would end as -3. NaN becomes 0
  // for integers but True for a bool, whose threshold is 0.5. A double too large for a float
  // becomes infinity.
  const Case cases[] = {
      {int32(), 2.9999, "3"},
      {int32(), -2.9999, "-2"},
      // A whole number stays itself, a negative one too.
      {int32(), -4.0, "-4"},
      {int32(), 1e12, "2147483647"},
      {int32(), -kInf, "-2147483648"},
      {int32(), kNaN, "0"},
      {int64(), 2.9999, "3"},
      {int64(), -4.0, "-4"},
      {int64(), 1e300, "9223372036854775807"},
      {int64(), kNaN, "0"},
      {single(), 1e300, "1.#INF00"},
      {dual(), 1.5, "1.500000"},
      {boolean(), 0.49, "False"},
      {boolean(), 0.5, "True"},
      {boolean(), kNaN, "True"},
      {text(), 2.5, "2.500000"},
      {wide(), 2.5, "2.500000"},
  };
  for (const Case& c : cases) {
    // Scalars accept the value whatever the channel index; 7 stands for an index they do not have.
    c.attribute->setChannelValue(7, c.channelValue);
    EXPECT_TRUE(c.attribute->isDefined());
    EXPECT_EQ(std::string(c.attribute->toString().c_str()), c.expected) << c.channelValue;
  }
}

TEST(AttributeScalarTest, FromAttributeTakesTypedValuesOrGoesThroughText) {
  struct Case {
    Attribute target;
    Attribute source;
    const char* expected;
  };
  // Rounding depends on the target: a float -2.5 gives the Int32 -3, while a double -2.7 gives the
  // Int64 -2. Sources without a typed path go through their text, so a true bool reaches Int32 as
  // "True", which is no number, and gives 0. An undefined source makes a defined target undefined.
  const Case cases[] = {
      {int32(), std::make_shared<NBXAttributeFloat>(-2.5f), "-3"},
      {int32(), std::make_shared<NBXAttributeDouble>(1e20), "2147483647"},
      {int32(), std::make_shared<NBXAttributeDouble>(kNaN), "0"},
      {int32(), std::make_shared<NBXAttributeString>("42"), "42"},
      {int32(), std::make_shared<NBXAttributeBool>(true), "0"},
      {int32(), withText(int64(), "9000000000"), "2147483647"},
      {int64(), std::make_shared<NBXAttributeDouble>(-2.7), "-2"},
      {int64(), std::make_shared<NBXAttributeDouble>(2.5), "3"},
      {int64(), std::make_shared<NBXAttributeDouble>(-3.0), "-3"},
      {int64(), std::make_shared<NBXAttributeDouble>(-1e300), "-9223372036854775808"},
      {int64(), std::make_shared<NBXAttributeInt32>(-7), "-7"},
      {single(), std::make_shared<NBXAttributeDouble>(1e300), "1.#INF00"},
      {single(), std::make_shared<NBXAttributeInt32>(3), "3.000000"},
      {dual(), std::make_shared<NBXAttributeFloat>(0.5f), "0.500000"},
      {text(), std::make_shared<NBXAttributeInt32>(5), "5"},
      {text(), std::make_shared<NBXAttributeWString>(NBXWString(L"w")), "w"},
      {wide(), std::make_shared<NBXAttributeString>("n"), "n"},
      {boolean(), std::make_shared<NBXAttributeInt32>(1), "True"},
      {std::make_shared<NBXAttributeInt32>(9), int32(), "<undefined>"},
  };
  for (const Case& c : cases) {
    *c.target = *c.source;
    EXPECT_EQ(std::string(c.target->toString().c_str()), c.expected) << c.source->toString();
  }
}

TEST(AttributeScalarTest, IntegerFormsRoundHalvesAwayFromZeroAndSaturate) {
  struct Case {
    Attribute attribute;
    int expected;
  };
  // Floating point values stop at the limits, but an Int64 keeps its low 32 bits: 4294967301 is
  // 2^32 + 5 and gives 5. Assigning an Int64 to an Int32 attribute limits the value instead. An
  // undefined attribute gives 0.
  const Case cases[] = {
      {std::make_shared<NBXAttributeFloat>(2.5f), 3},
      {std::make_shared<NBXAttributeFloat>(-2.5f), -3},
      {std::make_shared<NBXAttributeFloat>(1e20f), INT32_MAX},
      {std::make_shared<NBXAttributeDouble>(-1e20), INT32_MIN},
      {std::make_shared<NBXAttributeDouble>(kNaN), 0},
      {withText(int64(), "4294967301"), 5},
      {std::make_shared<NBXAttributeString>("17.9"), 17},
      {dual(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.attribute->getIntOrZero(), c.expected) << c.attribute->toString();
}

TEST(AttributeScalarTest, Keys) {
  NBXAttributeDouble undefinedDouble;
  struct Case {
    NBXKey key;
    const char* expected;
  };
  // Keys join a class tag and the value. Bytes that are printable show as characters: 1.0f is 00
  // 00 80 3F with the low byte first, and 3F is the question mark. An Int64 is written as decimal
  // text. getKey() of an undefined double keeps its class tag, while getKeyOrUndefined() gives the
  // bare marker.
  const Case cases[] = {
      {NBXAttributeBool(true).getKey(), "[T]"},
      {NBXAttributeBool(false).getKey(), "[F]"},
      {NBXAttributeInt32(5).getKey(), "[I329C05000000]"},
      {withText(int64(), "5")->getKey(), "[AI64:5]"},
      {NBXAttributeFloat(1.0f).getKey(), "[F9C000080?]"},
      {undefinedDouble.getKey(), "[Double9C<undefined>]"},
      {NBXAttributeString("ab").getKey(), "[ab]"},
      {NBXAttributeWString(NBXWString(L"AB")).getKey(), "[AB]"},
      {undefinedDouble.getKeyOrUndefined(), "[<undefined>]"},
  };
  for (const Case& c : cases) EXPECT_EQ(keyText(c.key), c.expected);
}

TEST(AttributeScalarTest, EqualityNeedsTheSameClassStateAndValue) {
  NBXAttributeDouble first(1.0);
  NBXAttributeDouble second(2.0);
  first.setUndefined();
  second.setUndefined();
  // Both are undefined, but the stored 1.0 and 2.0 still count.
  EXPECT_FALSE(first.equals(second));
  EXPECT_FALSE(NBXAttributeInt32(5).equals(*withText(int64(), "5")));
  EXPECT_TRUE(NBXAttributeInt32(5).equals(NBXAttributeInt32(5)));
  // The stored value is 0 on both sides; only the defined state differs.
  EXPECT_FALSE(NBXAttributeInt32(0).equals(NBXAttributeInt32()));
  EXPECT_TRUE(NBXAttributeString("a").equals(NBXAttributeString("a")));
}

TEST(AttributeScalarTest, HashesAndTheirFailure) {
  EXPECT_EQ(NBXAttributeInt32(-4).getHashValue(), -4);
  // Each character counts three times, and the earlier part is multiplied by 8 for the next one:
  // 97 * 24 + 98 * 3 = 2622.
  EXPECT_EQ(NBXAttributeString("ab").getHashValue(), 97 * 3 * 8 + 98 * 3);
  EXPECT_EQ(NBXAttributeWString(NBXWString(L"ab")).getHashValue(), 97 * 3 * 8 + 98 * 3);
  // The character is taken as signed: FF is -1 and gives -3, where an unsigned reading would give
  // 765.
  EXPECT_EQ(NBXAttributeString("\xFF").getHashValue(), -3);
  EXPECT_EQ(failureOf([] { NBXAttributeFloat().getHashValue(); }),
            "Attribute NBXAttributeFloat not implemented getHashValue method\n");
}

TEST(AttributeScalarTest, UndefinedValuesAreRefusedExceptForBool) {
  EXPECT_EQ(failureOf([] { NBXAttributeInt32().getValue(); }),
            "Undefined value of type class NBXAttributeInt32");
  EXPECT_EQ(failureOf([] { NBXAttributeWString().getValue(); }),
            "Undefined value of type class NBXAttributeWString");
  // An undefined bool answers false where the other types tested here throw.
  EXPECT_FALSE(NBXAttributeBool().getValue());
}

TEST(AttributeScalarTest, StringsPrintQuotedEvenWhenUndefined) {
  NBXAttributeString quoted("a\"b");
  quoted.setUndefined();
  // Strings print their stored text in quotes, with inner quotes escaped, and ignore the undefined
  // state. The Int32 below prints the marker.
  EXPECT_EQ(printed(quoted), "\"a\\\"b\"");
  EXPECT_EQ(printed(NBXAttributeWString(NBXWString(L"x"))), "\"x\"");
  EXPECT_EQ(printed(NBXAttributeInt32()), "<undefined>");
}

TEST(AttributeScalarTest, StreamBodiesCarryFlagAndStoredValue) {
  NBXAttributeInt32 undefined(7);
  undefined.setUndefined();
  EXPECT_EQ(hex(bodyOf(NBXAttributeInt32())), "DA 0F DA 02 00 DA 05 00 00 00 00");
  // The flag is 00, yet the 7 is written after it. This is how an undefined value survives the
  // stream.
  EXPECT_EQ(hex(bodyOf(undefined)), "DA 0F DA 02 00 DA 05 00 00 00 07");
  EXPECT_EQ(hex(bodyOf(NBXAttributeBool(true))), "DA 0F DA 02 01 DA 02 01");
  // The count 1 is in characters, and each character takes two bytes.
  EXPECT_EQ(hex(bodyOf(NBXAttributeWString(NBXWString(L"A")))),
            "DA 0F DA 02 01 DA 0E 00 00 00 01 00 41");
  NBXAttributeInt32 read;
  readBody(bodyOf(undefined), read);
  EXPECT_FALSE(read.isDefined());
  EXPECT_EQ(std::string(read.valueToString().c_str()), "7");
}

}  // namespace
