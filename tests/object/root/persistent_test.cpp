/*
 * Checks the persistent base class, which has no fields: its descriptor, and a body made of the
 * two marker bytes 0xDA 0x0F alone. Writing is compared byte for byte, reading is checked for how
 * far it goes, and broken markers must fail with exact texts.
 */
#include "object/reflection/class.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include "base/buffer.h"

#include "tests/support/stream_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PersistentTest, DescriptorIsTheRegisteredPersistentClass) {
  NBXPersistent object;
  NBXClass* type = NBXPersistent::staticClass();
  EXPECT_EQ(object.getClass(), type);
  EXPECT_EQ(NBXClass::forName("NBXPersistent"), type);
  EXPECT_STREQ(type->getName().c_str(), "NBXPersistent");
  EXPECT_EQ(type->getModifiers(), 1u);
  // The count is 0 although the next check finds NBXObject among the ancestors, so the common base
  // is not counted.
  EXPECT_EQ(type->getSuperclassCount(), 0);
  EXPECT_TRUE(type->inheritsFrom(NBXObject::staticClass()));
}

TEST(PersistentTest, BodyWithoutFieldsIsTheMarkerAlone) {
  NBXPersistentOutputStreamBuffer out;
  NBXPersistent().write(out);
  EXPECT_EQ(bytesOf(out.getBuffer()), (Bytes{0xDA, 0x0F}));
}

TEST(PersistentTest, ReadConsumesExactlyTheMarker) {
  // An int32 item with the value 7 follows the marker. It can be read only if the object stopped
  // after exactly two bytes.
  NBXPersistentInputStreamBuffer in(bufferOf({0xDA, 0x0F, 0xDA, 0x05, 0, 0, 0, 7}));
  NBXPersistent object;
  object.read(in);
  EXPECT_EQ(in.readInt32(), 7);
}

TEST(PersistentTest, ReadWithoutMarkerFails) {
  struct Case {
    Bytes bytes;
    const char* text;
  };
  // The rows fail at different points: a good first byte with the wrong type code, no bytes at
  // all, a marker cut after one byte, and a wrong first byte.
  const Case cases[] = {
      {{0xDA, 0x05, 0, 0, 0, 1}, "Persistent read failed, Bad header type (got=0x5, exp=0xf)"},
      {{}, "Persistent read failed, Incorrect data length"},
      {{0xDA}, "Persistent read failed, Incorrect data length"},
      {{0x00, 0x0F}, "Persistent read failed, Header expected"},
  };
  for (const Case& c : cases) {
    NBXPersistentInputStreamBuffer in(bufferOf(c.bytes));
    NBXPersistent object;
    try {
      object.read(in);
      // Does not leave the test as FAIL would, so the remaining rows still run.
      ADD_FAILURE() << "read succeeded: " << c.text;
    } catch (const NBXPersistentReadException& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

}  // namespace
