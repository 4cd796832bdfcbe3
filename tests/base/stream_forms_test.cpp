// The stream forms of the byte buffer, the float vectors and the date and
// time values.
#include "base/buffer.h"
#include "base/vec.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "system/time/timestamp.h"

#include "tests/support/stream_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(StreamFormsTest, BufferIsSizeThenBinary) {
  // An item opens with 0xDA and a type byte. The size item is 6 bytes long, its number high byte
  // first, and the binary item repeats the length before its data.
  EXPECT_EQ(writtenForm(NBXBuffer("ab", 2)),
            (Bytes{0xDA, 0x06, 0, 0, 0, 2, 0xDA, 0x0D, 0, 0, 0, 2, 'a', 'b'}));
  // An empty buffer writes the size item alone, so a reader that finds size 0 must not expect a
  // binary item.
  EXPECT_EQ(writtenForm(NBXBuffer()), (Bytes{0xDA, 0x06, 0, 0, 0, 0}));

  // The old content shows that reading replaces the text and does not append to it.
  NBXBuffer read("old", 3);
  NBXPersistentInputStreamBuffer in(bufferOf(writtenForm(NBXBuffer("xyz", 3))));
  read.read(in);
  EXPECT_EQ(bytesOf(read), (Bytes{'x', 'y', 'z'}));
  const NBXBuffer copy = read;
  EXPECT_EQ(copy.getData(), read.getData()) << "copies of what was read share its bytes";
  NBXPersistentInputStreamBuffer empty(bufferOf({0xDA, 0x06, 0, 0, 0, 0}));
  read.read(empty);
  EXPECT_TRUE(read.isEmpty());
}

TEST(StreamFormsTest, BufferReadRefusesForgedSizes) {
  struct Case {
    Bytes bytes;
    const char* text;
  };
  // In the second row the size says 2 and the binary item 1. It is refused although two data bytes
  // do follow, because the two lengths must agree.
  const Case cases[] = {
      // A size the payload cannot hold is refused before room is made for it.
      {{0xDA, 0x06, 0xFF, 0xFF, 0xFF, 0xF0, 0xDA, 0x0D, 0, 0, 0, 1, 'a'},
       "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x06, 0, 0, 0, 2, 0xDA, 0x0D, 0, 0, 0, 1, 'a', 'b'},
       "Persistent read failed, Length of binary data doesn't match"},
  };
  for (const Case& c : cases) {
    NBXBuffer buffer;
    NBXPersistentInputStreamBuffer in(bufferOf(c.bytes));
    try {
      buffer.read(in);
      ADD_FAILURE() << "no failure";
    } catch (const NBXPersistentReadException& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

TEST(StreamFormsTest, VectorsAreFloatItemsXFirst) {
  EXPECT_EQ(writtenForm(NBXVec2f(1, 2)),
            (Bytes{0xDA, 0x09, 0x3F, 0x80, 0, 0, 0xDA, 0x09, 0x40, 0, 0, 0}));
  // Both vectors go through one stream. Nothing remains only if the reads take exactly the 3 + 4
  // items written.
  NBXPersistentOutputStreamBuffer out;
  NBXVec3f(1, -2, 3).write(out);
  NBXVec4f(4, 5, 6, 7).write(out);
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  NBXVec3f v3;
  NBXVec4f v4;
  v3.read(in);
  v4.read(in);
  EXPECT_EQ(v3.y(), -2);
  EXPECT_EQ(v3.z(), 3);
  EXPECT_EQ(v4.x(), 4);
  EXPECT_EQ(v4.w(), 7);
  EXPECT_EQ(in.getRemaining(), 0);
}

TEST(StreamFormsTest, TimestampIsSevenInt32Items) {
  NBXTimestamp stamp;
  stamp.fromString("24.12.2020 12:30:45.5");
  const Bytes bytes = writtenForm(stamp);
  ASSERT_EQ(bytes.size(), 7u * 6);
  // Items are 6 bytes long, so byte 1 of each is its type. The first item holds the day, 24.
  for (size_t item = 0; item < 7; ++item) EXPECT_EQ(bytes[item * 6 + 1], 0x05);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xDA, 0x05, 0, 0, 0, 24}));

  NBXTimestamp read;
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  read.read(in);
  EXPECT_TRUE(read == stamp);
}

TEST(StreamFormsTest, DateAndTimeReadWithoutRangeChecks) {
  NBXPersistentOutputStreamBuffer out;
  // The date takes the first three numbers as day, month and year, the time the other three as
  // hour, minute and second. None is checked, so day 40 and hour 25 come back unchanged.
  for (int field : {40, 13, -1, 25, 61, 99}) out.writeInt32(field);
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  NBXDate date;
  NBXTime time;
  date.read(in);
  time.read(in);
  EXPECT_EQ(date.getDay(), 40);
  EXPECT_EQ(date.getYear(), -1);
  EXPECT_EQ(time.getHour(), 25);
  EXPECT_EQ(time.getSecond(), 99);
  EXPECT_EQ(writtenForm(date).size(), 3u * 6);
}

}  // namespace
