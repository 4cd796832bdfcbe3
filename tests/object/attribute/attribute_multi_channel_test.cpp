/*
 * Checks the attributes made of several channels: vectors of fixed and variable length, the colour
 * and the 16 by 16 bit matrix. Each channel can be defined or undefined on its own, and most of
 * the tests follow that state through text, assignment, merging, keys and streams. The variable
 * vector adds rules for its length. The matrix has its own text form, reports bad positions by
 * exception and drops the defined state when it is streamed.
 */
#include "object/attribute/attribute_bool_matrix16.h"
#include "object/attribute/attribute_color.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_vec2f.h"
#include "object/attribute/attribute_vec2s.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_vec4f.h"
#include "object/attribute/attribute_vecnf.h"
#include "object/stream/persistent_exception.h"

#include "tests/object/attribute/attribute_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(AttributeMultiChannelTest, BracketedTextFormAndParse) {
  struct Case {
    Attribute attribute;
    const char* input;
    const char* expected;
  };
  // Text before the bracket is skipped, the closing bracket may be missing, and a lone number
  // fills the first channel. Only commas separate channels, so "[1 2]" sets just one, and surplus
  // numbers are dropped. Integer channels round by adding a half and cutting: 2.9999 gives 3,
  // -2.9999 gives -2.4999 and so -2. 1e20 is held at the largest integer and printed with six
  // digits. Exponents are printed with three digits.
  const Case cases[] = {
      {std::make_shared<NBXAttributeVec3f>(), "1", "[1, , ]"},
      {std::make_shared<NBXAttributeVec3f>(), "[1, ,3]", "[1, , 3]"},
      {std::make_shared<NBXAttributeVec3f>(), "[]", "<undefined>"},
      {std::make_shared<NBXAttributeVec3f>(), "[1 2]", "[1, , ]"},
      {std::make_shared<NBXAttributeVec3f>(), "abc", "<undefined>"},
      {std::make_shared<NBXAttributeVec3f>(), "pos [ 4 ,5", "[4, 5, ]"},
      {std::make_shared<NBXAttributeVec3f>(), "[1, 2, 3, 4]", "[1, 2, 3]"},
      {std::make_shared<NBXAttributeColor>(), "[0.5, 1e+20, , -2]", "[0.5, 1e+020, , -2]"},
      {std::make_shared<NBXAttributeVec2s>(), "[2.9999, -2.9999]", "[3, -2]"},
      {std::make_shared<NBXAttributeVec2s>(), "[-4, 0]", "[-4, 0]"},
      {std::make_shared<NBXAttributeVec2s>(), "[1e20, nonsense]", "[2.14748e+009, ]"},
      {std::make_shared<NBXAttributeVecNf>(), "[1,2,3]", "[1, 2, 3]"},
      {std::make_shared<NBXAttributeVecNf>(), "[]", "<undefined>"},
  };
  for (const Case& c : cases) {
    c.attribute->fromString(c.input);
    EXPECT_EQ(textOf(*c.attribute), c.expected) << c.input;
  }
}

TEST(AttributeMultiChannelTest, ChannelNamesAreExactAndWithCase) {
  NBXAttributeVec4f vector;
  // Unknown names are ignored without an exception; the lower case "a" does not reach channel A.
  vector.setChannelValueByName("a", 1);
  vector.setChannelValueByName("XY", 1);
  EXPECT_FALSE(vector.isDefined());
  vector.setChannelValueByName("A", 4);
  vector.setChannelValueByName("Y", 2);
  EXPECT_EQ(textOf(vector), "[, 2, , 4]");
  EXPECT_EQ(std::string(NBXAttributeColor().getChannelName(2).c_str()), "B");
  // An index past the last channel gives an empty name, whereas the variable vector below names a
  // channel by its index even while it is empty.
  EXPECT_EQ(std::string(NBXAttributeVec2f().getChannelName(2).c_str()), "");
  EXPECT_EQ(std::string(NBXAttributeVecNf().getChannelName(40).c_str()), "40");
  EXPECT_TRUE(NBXAttributeVec3f().isColorCompatible());
  EXPECT_FALSE(NBXAttributeVec2s().isColorCompatible());
}

TEST(AttributeMultiChannelTest, TypedAssignmentMergesOwnClassAndCopiesOthers) {
  NBXAttributeVec2f onlyX;
  onlyX.setChannelValue(0, 5);
  NBXAttributeVec2f both;
  both.setValue(NBXVec2f(1, 2));
  // Within one class only the defined channels are taken over, so y keeps its 2.
  both = onlyX;
  EXPECT_EQ(textOf(both), "[5, 2]");

  NBXAttributeVec3f wider("[7, 8, 9]");
  // From another class the undefined channels are taken over as well: 8 and 9 disappear.
  wider = onlyX;
  EXPECT_EQ(textOf(wider), "[5, , ]");

  NBXAttributeVec2s integers;
  integers.setValue(NBXVec2s(1, 2));
  integers = onlyX;  // not taken typed: through the text "[5, ]"
  EXPECT_EQ(textOf(integers), "[5, ]");

  NBXAttributeVecNf empty;
  // The source is "[5, , ]" by now. Taking stops at the first undefined channel, so the length
  // becomes 1 and not 3.
  empty = wider;  // appends the defined leading channels
  EXPECT_EQ(textOf(empty), "[5]");
  NBXAttributeVecNf longer(3, nullptr);
  // The same class merges, and a shorter source does not shorten the target. The two zeros come
  // from the constructor, which was given a length but no values.
  longer = empty;
  EXPECT_EQ(textOf(longer), "[5, 0, 0]");

  NBXAttributeInt32 scalar(4);
  NBXAttributeVec3f fromScalar;
  fromScalar = scalar;  // through the text "4"
  EXPECT_EQ(textOf(fromScalar), "[4, , ]");
}

TEST(AttributeMultiChannelTest, VecNfGrowsOnlyAtItsEnd) {
  NBXAttributeVecNf vector;
  // Index 1 on an empty vector would leave a gap at 0, so the call has no effect. An index equal
  // to the current count, as in the next call, appends.
  vector.setChannelValue(1, 9);
  EXPECT_EQ(vector.getChannelCount(), 0);
  vector.setChannelValue(0, 9);
  EXPECT_EQ(textOf(vector), "[9]");
  EXPECT_EQ(keyText(NBXAttributeVecNf().getKey()), "[Nf9C00000000]");
  // Channels from 31 upwards share one defined bit.
  NBXAttributeVecNf forty(40, nullptr);
  forty.setUndefined();
  forty.setChannelValue(35, 1);
  // Only channel 35 was set; 31 reports defined because it shares that bit, while 30 has a bit of
  // its own.
  EXPECT_TRUE(forty.isChannelDefined(31));
  EXPECT_FALSE(forty.isChannelDefined(30));
}

TEST(AttributeMultiChannelTest, KeysAndStreamBodies) {
  NBXAttributeVec2s integers;
  integers.setValue(NBXVec2s(1, -1));
  EXPECT_EQ(keyText(integers.getKey()), "[2s9C010000009CFFFFFFFF]");
  EXPECT_EQ(hex(bodyOf(integers)), "DA 0F DA 06 00 00 00 03 DA 05 00 00 00 01 DA 05 FF FF FF FF");
  const float values[] = {1.0f};
  // The mask of defined channels comes first, then the channel count, then the value 1.0 as 3F 80
  // 00 00.
  EXPECT_EQ(hex(bodyOf(NBXAttributeVecNf(1, values))),
            "DA 0F DA 06 00 00 00 01 DA 06 00 00 00 01 DA 09 3F 80 00 00");
}

TEST(AttributeMultiChannelTest, VecNfReadOfAFalseCountFailsWithoutAllocating) {
  NBXAttributeVecNf vector;
  // The count claims FF FF FF FF channels, but a single float follows. The read has to end in its
  // own exception type and not in a failed allocation.
  const NBXBuffer body = bufferOf({0xDA, 0x0F, 0xDA, 0x06, 0, 0, 0, 1, 0xDA, 0x06, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xDA, 0x09, 0x3F, 0x80, 0, 0});
  EXPECT_THROW(readBody(body, vector), NBXPersistentReadException);
}

TEST(AttributeMultiChannelTest, MatrixTextForms) {
  NBXAttributeBoolMatrix16 matrix;
  // Indices start at 0 and the text at 1, so (1, 0) prints as 2_1. Elements are listed by the
  // second index first, which puts 2_1 before 1_2.
  matrix.setElement(1, 0, true);  // 2_1
  matrix.setElement(0, 1, true);  // 1_2
  EXPECT_EQ(std::string(matrix.valueToString().c_str()), "2_1 1_2");
  // Also clears the two elements set above, or the text could not be a plain "I".
  matrix.setIdentity();
  EXPECT_EQ(std::string(matrix.valueToString().c_str()), "I");

  struct Case {
    const char* input;
    const char* expected;
  };
  // Incomplete pairs and other words are skipped, signs are accepted, and the x after a complete
  // pair does no harm.
  const Case cases[] = {
      {"I", "I"},
      {"", ""},
      {"3_4x\t3_\n16_16 junk", "3_4 16_16"},
      {"+2_+1 2_", "2_1"},
  };
  for (const Case& c : cases) {
    NBXAttributeBoolMatrix16 parsed;
    parsed.fromString(c.input);
    EXPECT_EQ(std::string(parsed.valueToString().c_str()), c.expected) << c.input;
    // Parsing defines the whole matrix, up to the last channel 16 * 16 - 1 = 255, even when the
    // text is empty.
    EXPECT_TRUE(parsed.isChannelDefined(255)) << c.input;
  }
}

TEST(AttributeMultiChannelTest, MatrixPositionsOutOfRangeAreExceptionsOfTheFamily) {
  NBXAttributeBoolMatrix16 matrix;
  struct Case {
    void (*action)(NBXAttributeBoolMatrix16&);
    const char* expected;
  };
  // Positions lose 1 on the way from text to index: 17 becomes 16, 0 becomes -1, and the oversized
  // number is first held at 2147483647. The max in the message is itself out of range. The rows
  // share one matrix, so the state checked after the loop is the result of the whole sequence.
  const Case cases[] = {
      {[](NBXAttributeBoolMatrix16& m) { m.fromString("1_99999999999"); },
       "Index out of range (index=2147483646, min=0, max=16)"},
      {[](NBXAttributeBoolMatrix16& m) { m.fromString("1_1 17_1"); },
       "Index out of range (index=16, min=0, max=16)"},
      {[](NBXAttributeBoolMatrix16& m) { m.setChannelValueByName("0_1", 1); },
       "Index out of range (index=-1, min=0, max=16)"},
      {[](NBXAttributeBoolMatrix16& m) { m.setChannelValue(256, 1); },
       "Index out of range (index=256, min=0, max=256)"},
      {[](NBXAttributeBoolMatrix16& m) { m.getChannelValue(-1); },
       "Index out of range (index=-1, min=0, max=256)"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureOf([&] { c.action(matrix); }), c.expected);
  // The failed parse kept the element read before, and left the defined state.
  EXPECT_EQ(std::string(matrix.valueToString().c_str()), "1_1");
  EXPECT_FALSE(matrix.isDefined());
}

TEST(AttributeMultiChannelTest, MatrixChannelsAndMerge) {
  NBXAttributeBoolMatrix16 matrix;
  // Channel 17 is 1 * 16 + 1, which is index 1 in both directions.
  matrix.setChannelValue(17, 1.0);  // 2_2
  EXPECT_EQ(std::string(matrix.getChannelName(17).c_str()), "2_2");
  EXPECT_EQ(matrix.getChannelValue(17), 1.0);
  // A channel value of 0.9 counts as false here, although the scalar bool already takes 0.5 as
  // true. The channel stays defined.
  matrix.setChannelValue(17, 0.9);
  EXPECT_EQ(matrix.getChannelValue(17), 0.0);
  EXPECT_TRUE(matrix.isChannelDefined(17));
  EXPECT_FALSE(matrix.isChannelDefined(16));

  NBXAttributeBoolMatrix16 other;
  other.setChannelValueByName("1_1", 1);
  matrix.setElement(2, 2, true);
  // Only 1_1 is defined in the other matrix, so 3_3 is not overwritten by its unset element.
  matrix.mergeMasked(other);
  EXPECT_EQ(std::string(matrix.valueToString().c_str()), "1_1 3_3");
}

TEST(AttributeMultiChannelTest, MatrixStreamBodyCarriesNoDefinedState) {
  NBXAttributeBoolMatrix16 matrix;
  matrix.setElement(0, 15, true);
  const NBXBuffer body = bodyOf(matrix);
  // Eight bytes as hex take 8 * 2 digits and 7 blanks, 23 characters: the start of the body and
  // the matrix size.
  EXPECT_EQ(hex(body).substr(0, 23), "DA 0F DA 05 00 00 00 10");
  NBXAttributeBoolMatrix16 read;
  readBody(body, read);
  EXPECT_TRUE(read.isChannelDefined(0));
  EXPECT_EQ(std::string(read.valueToString().c_str()), "1_16");

  // No words follow the size, so the message also shows that the size is checked before the
  // elements are read.
  const NBXBuffer wrongSize = bufferOf({0xDA, 0x0F, 0xDA, 0x05, 0, 0, 0, 15});
  EXPECT_EQ(failureOf([&] { readBody(wrongSize, read); }),
            "Persistent read failed, Matrix size mismatch");
}

}  // namespace
