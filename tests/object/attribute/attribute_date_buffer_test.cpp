/*
 * Checks the attributes whose value is a date, a time, a timestamp or a block of bytes. The first
 * three keep their value as text in keys and streams, so the tests follow that text through
 * parsing, printing, writing and reading, and separate the undefined state, which may hold an
 * unparsable zero date, from a defined one. The buffer differs: its printed form is not a form it
 * can parse back.
 */
#include "object/attribute/attribute_buffer.h"
#include "object/attribute/attribute_date.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_time.h"
#include "object/attribute/attribute_timestamp.h"

#include "tests/object/attribute/attribute_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// These factories return a new undefined attribute per call. They are plain functions so that a
// table can also hold their addresses.
Attribute date() { return std::make_shared<NBXAttributeDate>(); }
Attribute timeOfDay() { return std::make_shared<NBXAttributeTime>(); }
Attribute stamp() { return std::make_shared<NBXAttributeTimestamp>(); }

TEST(AttributeDateBufferTest, TextsParseOrFail) {
  struct Case {
    Attribute attribute;
    const char* input;
    const char* expected;  // the text afterwards, or the failure
  };
  // Day and month are padded to two digits while the year is printed as it is, so "1.2.3" becomes
  // "01.02.3". Empty text makes a date undefined but is an error for a time. The messages end in a
  // line break, which belongs to the expected text.
  const Case cases[] = {
      {date(), "24.12.2020", "24.12.2020"},
      {date(), "1.2.3", "01.02.3"},
      {date(), "", "<undefined>"},
      {date(), "32.1.2020", "Invalid date: day out of range\n"},
      {timeOfDay(), "12:30:45", "12:30:45"},
      {timeOfDay(), "", "Invalid time: \n"},
      {stamp(), "24.12.2020 12:30:45.5", "24.12.2020 12:30:45.5"},
      {stamp(), "24.12.2020 12:30:45", "24.12.2020 12:30:45"},
  };
  for (const Case& c : cases) {
    const std::string failure = failureOf([&] { c.attribute->fromString(c.input); });
    EXPECT_EQ(failure.empty() ? textOf(*c.attribute) : failure, c.expected) << c.input;
  }
}

TEST(AttributeDateBufferTest, DefaultBodiesReadBackAsWritten) {
  struct Case {
    // A function instead of an instance, because each row needs two separate attributes, one to
    // write and one to read into.
    Attribute (*create)();
    const char* definedText;  // what the reading attribute held before
    const char* defaultText;
  };
  const Case cases[] = {
      {&date, "24.12.2020", "00.00.0"},
      {&timeOfDay, "12:30:45", "00:00:00"},
      {&stamp, "24.12.2020 12:30:45.5", "00.00.0 00:00:00"},
  };
  for (const Case& c : cases) {
    const NBXBuffer body = bodyOf(*c.create());
    const Attribute read = c.create();
    // The reader starts out defined with another value, so the checks below prove that reading
    // replaces both the state and the value.
    read->fromString(c.definedText);
    readBody(body, *read);
    EXPECT_FALSE(read->isDefined()) << c.defaultText;
    EXPECT_EQ(std::string(read->valueToString().c_str()), c.defaultText);
    EXPECT_EQ(hex(bodyOf(*read)), hex(body)) << c.defaultText;
  }
}

TEST(AttributeDateBufferTest, DefinedBodyWithBadTextStillFails) {
  NBXAttributeDate zero;
  // The same zero text as in the undefined body, but now flagged as defined. The reader then
  // applies the range check, and day 0 fails it.
  zero.setValue(NBXDate());  // defined, with the zero date
  NBXAttributeDate read;
  EXPECT_EQ(failureOf([&] { readBody(bodyOf(zero), read); }), "Invalid date: day out of range\n");
}

TEST(AttributeDateBufferTest, KeysCarryTheValueText) {
  NBXAttributeTime undefinedTime;
  // An undefined time still puts its stored text into the key, not the undefined marker. 9C is the
  // byte between class tag and value, shown as hex.
  EXPECT_EQ(keyText(undefinedTime.getKey()), "[Time9C00:00:00]");
  NBXAttributeDate christmas;
  christmas.fromString("24.12.2020");
  EXPECT_EQ(keyText(christmas.getKey()), "[Date9C24.12.2020]");
  // A buffer's key holds no content, so buffers with different bytes share one key.
  EXPECT_EQ(keyText(NBXAttributeBuffer(bufferOf({1})).getKey()), "[Buffer]");
}

TEST(AttributeDateBufferTest, ConversionsThroughText) {
  NBXAttributeDate target;
  target = NBXAttributeString("24.12.2020");
  EXPECT_EQ(target.getValue().getYear(), 2020);
  NBXAttributeString text;
  text = target;
  EXPECT_EQ(std::string(text.getValue().c_str()), "24.12.2020");
  NBXAttributeTime time;
  // A channel value makes the time defined but does not become its value: the 5.0 is dropped and
  // midnight remains.
  time.setChannelValue(0, 5.0);
  EXPECT_EQ(textOf(time), "00:00:00");
  EXPECT_EQ(failureOf([] { NBXAttributeDate().getValue(); }),
            "Undefined value of type class NBXAttributeDate");
  // Unlike the date above, an undefined timestamp hands out its zero value without an exception.
  EXPECT_EQ(NBXAttributeTimestamp().getValue().getNanos(), 0);
}

TEST(AttributeDateBufferTest, BufferTextIsThePrintAndParseTakesTheBytes) {
  NBXAttributeBuffer buffer(bufferOf({1, 2, 3, 4, 5}));
  EXPECT_EQ(textOf(buffer), "[01020304 05]");
  // The print "[01020304 05]" has 1 + 8 + 1 + 2 + 1 = 13 characters, and fromString stores those
  // characters as bytes. Five bytes therefore become thirteen.
  buffer.fromString(buffer.toString());
  EXPECT_EQ(buffer.getValue().getSize(), 13u);
  EXPECT_TRUE(NBXAttributeBuffer(bufferOf({7, 8})).equals(NBXAttributeBuffer(bufferOf({7, 8}))));
  EXPECT_EQ(hex(bodyOf(NBXAttributeBuffer(bufferOf({7})))), "DA 0F DA 02 01 DA 0D 00 00 00 01 07");
  EXPECT_EQ(failureOf([] { NBXAttributeBuffer().getValue(); }),
            "Undefined value of type class NBXAttributeBuffer");
}

}  // namespace
