/*
 * Checks how an error log event is streamed and what its class descriptor offers. sample() builds
 * one fixed event and kSampleBytes holds its exact payload; the stream tests write it, read it
 * back, cut it short and feed in malformed items. The class tests go through the described getters
 * by index, invoke them on the sample and compare the attributes they return, then check which
 * exception a wrong call gets.
 */
#include "system/log/err_log_event.h"

#include "object/attribute/attribute.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class.h"
#include "object/reflection/method.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/reflection/reflection_exception.h"
#include "tests/support/stream_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

NBXErrLogEvent sample() {
  NBXErrLogEvent e;
  e.setLevel(NBX_ERRLOG_WARNING);
  e.setLocation("ab", "f", 7);
  NBXTimestamp stamp;
  // The digits after the point are taken as a plain number and not as a fraction: ".5" becomes 5
  // in the nanoseconds field, as the payload below shows.
  stamp.fromString("24.12.2020 12:30:45.5");
  e.setTimestamp(stamp);
  e.setMessage(NBXString("m"));
  return e;
}

// sample() as a packet payload: int32 items (DA 05), string items (DA 0B,
// UTF-16 units), no marker and no class name anywhere.
const Bytes kSampleBytes = {
    0xDA, 0x05, 0, 0, 0, 3,                               // level WARNING
    0xDA, 0x0B, 0, 0, 0, 2, 0, 'a', 0, 'b',               // area "ab"
    0xDA, 0x05, 0, 0, 0, 24, 0xDA, 0x05, 0, 0, 0, 12,     // day, month
    0xDA, 0x05, 0, 0, 0x07, 0xE4,                         // year 2020
    0xDA, 0x05, 0, 0, 0, 12, 0xDA, 0x05, 0, 0, 0, 30,     // hour, minute
    0xDA, 0x05, 0, 0, 0, 45, 0xDA, 0x05, 0, 0, 0, 5,      // second, nanoseconds
    0xDA, 0x0B, 0, 0, 0, 1, 0, 'f',                       // source file "f"
    0xDA, 0x05, 0, 0, 0, 7,                               // line 7
    0xDA, 0x0B, 0, 0, 0, 1, 0, 'm',                       // message "m"
};

}  // namespace

TEST(ErrLogEventStreamTest, WritesTheSixFieldsAndReadsThemBack) {
  // Comparing bytes fixes the format itself; a round trip alone would still pass if writer and
  // reader changed together. String lengths count UTF-16 units, so "ab" has length 2 and takes 4
  // bytes.
  EXPECT_EQ(writtenForm(sample()), kSampleBytes);

  NBXPersistentInputStreamBuffer in(bufferOf(kSampleBytes));
  NBXErrLogEvent read;
  read.read(in);
  // The payload has no end marker, so the reader must stop exactly after the last item.
  EXPECT_EQ(in.getRemaining(), 0);
  EXPECT_TRUE(read == sample());
  EXPECT_EQ(read.getLevel(), NBX_ERRLOG_WARNING);
  EXPECT_EQ(read.getTimestamp(), sample().getTimestamp());
}

TEST(ErrLogEventStreamTest, EveryTruncatedPayloadFails) {
  // Tries lengths 0 to 79 of the 80 bytes. From 6 on the level item is complete, so a reader that
  // stored it straight away would show WARNING after the failure instead of ERROR.
  for (size_t length = 0; length < kSampleBytes.size(); ++length) {
    NBXPersistentInputStreamBuffer in(
        bufferOf(Bytes(kSampleBytes.begin(), kSampleBytes.begin() + length)));
    NBXErrLogEvent read;
    EXPECT_THROW(read.read(in), NBXPersistentReadException) << length;
    // The level is the last field stored.
    EXPECT_EQ(read.getLevel(), NBX_ERRLOG_ERROR) << length;
  }
}

TEST(ErrLogEventStreamTest, MalformedItemsFail) {
  // The cases fail at different points: a string tag (0B) where an int32 (05) is due, a length of
  // 0x7FFFFFFF units with a single unit behind it, and tag 0C where a string is due. The huge
  // length must end in the same read exception, not in an attempt to allocate that much.
  const struct {
    const char* what;
    Bytes payload;
  } cases[] = {
      {"level as a string", {0xDA, 0x0B, 0, 0, 0, 0}},
      {"area longer than the payload",
       {0xDA, 0x05, 0, 0, 0, 1, 0xDA, 0x0B, 0x7F, 0xFF, 0xFF, 0xFF, 0, 'a'}},
      {"area as an object", {0xDA, 0x05, 0, 0, 0, 1, 0xDA, 0x0C, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    NBXPersistentInputStreamBuffer in(bufferOf(c.payload));
    NBXErrLogEvent read;
    EXPECT_THROW(read.read(in), NBXPersistentReadException) << c.what;
  }
}

TEST(ErrLogEventStreamTest, ValuesOutOfRangeAreKept) {
  const Bytes payload = written([](NBXPersistentOutputStream& out) {
    out.writeInt32(-1);
    out.writeString(NBXString("ab"));
    // In payload order these are day, month, year, hour, minute, second and nanoseconds. Reading
    // does not check them, so they turn up as "99.00.-5 77:00:00"; nanoseconds of 0 add nothing to
    // the text.
    for (int field : {99, 0, -5, 77, 0, 0, 0}) out.writeInt32(field);
    out.writeString(NBXString("f"));
    out.writeInt32(-7);
    out.writeString(NBXString("m"));
  });

  NBXPersistentInputStreamBuffer in(bufferOf(payload));
  NBXErrLogEvent read;
  read.read(in);
  // Level -1 is kept as well, and has no name to show.
  EXPECT_STREQ(read.getTypeString(), "?");
  EXPECT_EQ(std::string(read.getTimeString().c_str()), "99.00.-5 77:00:00");
  EXPECT_EQ(read.getSourceLineNumber(), -7);
}

TEST(ErrLogEventClassTest, Descriptor) {
  NBXClass* type = NBXErrLogEvent::staticClass();
  EXPECT_EQ(NBXClass::forName("NBXErrLogEvent"), type);
  EXPECT_EQ(NBXErrLogEvent().getClass(), type);
  EXPECT_EQ(type->getModifiers(), 1u);
  EXPECT_EQ(type->getSuperclassCount(), 0);
  EXPECT_EQ(type->getConstructorCount(), 0);
  // With no constructor described, creating an instance by reflection gives null and does not
  // throw.
  EXPECT_EQ(type->newInstance(), nullptr);
  EXPECT_TRUE(type->inheritsFrom(NBXObject::staticClass()));
  // The event can be streamed without being an NBXPersistent, which fits a payload that carries no
  // class name.
  EXPECT_FALSE(type->inheritsFrom(NBXPersistent::staticClass()));
}

TEST(ErrLogEventClassTest, GettersReturnNewAttributes) {
  NBXErrLogEvent e = sample();
  // The rows stand in the descriptor's own method order, because the loop matches them by index.
  const struct {
    const char* name;
    NBXClass* returnType;
    std::string value;
  } methods[] = {
      {"getTypeString", NBXAttributeString::staticClass(), "WARNING"},
      {"getArea", NBXAttributeString::staticClass(), "ab"},
      {"getTimeString", NBXAttributeString::staticClass(), "24.12.2020 12:30:45.5"},
      {"getSourceFileName", NBXAttributeString::staticClass(), "f"},
      {"getSourceLineNumber", NBXAttributeInt32::staticClass(), "7"},
      {"getMessage", NBXAttributeString::staticClass(), "m"},
  };
  const NBXClass* type = NBXErrLogEvent::staticClass();
  // Stops the test on a wrong count, since the loop below uses indexes 0 to 5 without further
  // checks.
  ASSERT_EQ(type->getMethodCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const auto& expected = methods[i];
    const NBXMethod* method = type->getMethod(i);
    EXPECT_EQ(std::string(method->getName().c_str()), expected.name);
    EXPECT_EQ(method->getModifiers(), 8u) << expected.name;
    EXPECT_EQ(method->getArgumentCount(), 0) << expected.name;
    EXPECT_EQ(method->getReturnType(), expected.returnType) << expected.name;

    // The caller owns the attribute that invoke returns, so it is held here and freed on each
    // round.
    std::unique_ptr<NBXObject> result(method->invoke(&e, 0, nullptr));
    auto* attribute = dynamic_cast<NBXAttribute*>(result.get());
    ASSERT_NE(attribute, nullptr) << expected.name;
    // The cast accepts either kind of attribute; this line pins the exact class, so a line number
    // returned as the string "7" would fail.
    EXPECT_EQ(attribute->getClass(), expected.returnType) << expected.name;
    EXPECT_TRUE(attribute->isDefined()) << expected.name;
    EXPECT_EQ(std::string(attribute->valueToString().c_str()), expected.value) << expected.name;
  }
}

TEST(ErrLogEventClassTest, InvokersRefuseArgumentsAndOtherTargets) {
  NBXErrLogEvent e;
  NBXAttributeString notAnEvent(NBXString("x"));
  // A real object, so that the number of arguments is the only thing wrong with them.
  NBXObject* arguments[] = {&notAnEvent};
  const NBXClass* type = NBXErrLogEvent::staticClass();
  for (int i = 0; i < type->getMethodCount(); ++i) {
    const NBXMethod* method = type->getMethod(i);
    SCOPED_TRACE(method->getName().c_str());
    EXPECT_THROW(method->invoke(&e, 1, arguments), NBXInvalidArgumentCountException);
    // The count is examined before the target.
    EXPECT_THROW(method->invoke(&notAnEvent, 1, arguments), NBXInvalidArgumentCountException);
    EXPECT_THROW(method->invoke(&notAnEvent, 0, nullptr), NBXInvalidArgumentTypeException);
    // A null target is refused with the same exception as an object of another class.
    EXPECT_THROW(method->invoke(nullptr, 0, nullptr), NBXInvalidArgumentTypeException);
  }
}
