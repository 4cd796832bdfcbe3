/*
 * Pins down the byte format of single stream items and their reading back. An item is the byte
 * 0xDA, a type code and big-endian data; strings and binary data carry a four-byte count in front.
 * The tests compare exact bytes, round trips, failure texts and the position a read leaves behind.
 * Two small streams without a window then run the same calls as the buffer streams, to show that
 * both ways move the same bytes.
 */
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include "base/buffer.h"
#include "base/wstring.h"
#include "object/stream/persistent_exception.h"

#include "tests/object/stream/stream_test_objects.h"
#include "tests/support/stream_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {


TEST(PersistentItemTest, ItemBytes) {
  struct Case {
    std::function<void(NBXPersistentOutputStream&)> write;
    Bytes bytes;
  };
  // The count of a string is in characters of two bytes, not in bytes: "abc" has the count 3 and
  // six bytes after it. Binary data counts bytes. Wide text gets the code 0x0E through the
  // operator but 0x0B through writeString, with the same data.
  const Case cases[] = {
      {[](auto& out) { out << 1; }, {0xDA, 0x05, 0, 0, 0, 1}},
      {[](auto& out) { out << true; }, {0xDA, 0x02, 1}},
      {[](auto& out) { out << 1.0f; }, {0xDA, 0x09, 0x3F, 0x80, 0, 0}},
      {[](auto& out) { out.writeDouble(1.0); }, {0xDA, 0x0A, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {[](auto& out) { out << 'a'; }, {0xDA, 0x01, 0x61}},
      {[](auto& out) { out.writeInt16(-2); }, {0xDA, 0x03, 0xFF, 0xFE}},
      {[](auto& out) { out.writeUInt16(0x1234); }, {0xDA, 0x04, 0x12, 0x34}},
      {[](auto& out) { out << 0x80000000u; }, {0xDA, 0x06, 0x80, 0, 0, 0}},
      {[](auto& out) { out.writeInt64(-2); }, {0xDA, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
      {[](auto& out) { out.writeUInt64(0x0102030405060708ull); }, {0xDA, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}},
      {[](auto& out) { out << NBXString(""); }, {0xDA, 0x0B, 0, 0, 0, 0}},
      {[](auto& out) { out << NBXString("abc"); }, {0xDA, 0x0B, 0, 0, 0, 3, 0, 0x61, 0, 0x62, 0, 0x63}},
      {[](auto& out) { out.writeString(NBXWString(L"abc")); }, {0xDA, 0x0B, 0, 0, 0, 3, 0, 0x61, 0, 0x62, 0, 0x63}},
      {[](auto& out) { out << NBXWString(L"abc"); }, {0xDA, 0x0E, 0, 0, 0, 3, 0, 0x61, 0, 0x62, 0, 0x63}},
      {[](auto& out) { out << NBXWString(L"\x20AC"); }, {0xDA, 0x0E, 0, 0, 0, 1, 0x20, 0xAC}},
      {[](auto& out) { out.writeBinary("xy", 2); }, {0xDA, 0x0D, 0, 0, 0, 2, 'x', 'y'}},
      {[](auto& out) { out << NBXBuffer(); }, {0xDA, 0x0D, 0, 0, 0, 0}},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(written(cases[i].write), cases[i].bytes) << "case " << i;
}

TEST(PersistentItemTest, ItemsReadBack) {
  NBXPersistentOutputStreamBuffer out;
  // The values show up a mix-up of signed and unsigned: 200 read as a signed byte would be -56,
  // and 60000 read as a signed 16-bit number would be -5536.
  out.writeInt8(-3);
  out.writeUInt8(200);
  out.writeInt16(-300);
  out.writeUInt16(60000);
  out.writeInt32(-5);
  out.writeUInt32(4000000000u);
  out.writeInt64(-(int64_t(1) << 40));
  out.writeUInt64(~uint64_t(0));
  out.writeFloat(-2.5f);
  out.writeDouble(1e300);
  out << false;
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  EXPECT_EQ(in.readInt8(), -3);
  EXPECT_EQ(in.readUInt8(), 200);
  EXPECT_EQ(in.readInt16(), -300);
  EXPECT_EQ(in.readUInt16(), 60000);
  EXPECT_EQ(in.readInt32(), -5);
  EXPECT_EQ(in.readUInt32(), 4000000000u);
  EXPECT_EQ(in.readInt64(), -(int64_t(1) << 40));
  EXPECT_EQ(in.readUInt64(), ~uint64_t(0));
  EXPECT_EQ(in.readFloat(), -2.5f);
  EXPECT_EQ(in.readDouble(), 1e300);
  // Starts as the opposite of what was written, so a read that leaves it untouched is noticed.
  bool flag = true;
  in >> flag;
  EXPECT_FALSE(flag);
  EXPECT_EQ(in.getRemaining(), 0);
}

TEST(PersistentItemTest, BoolIsTrueForAnyByteButZero) {
  NBXPersistentInputStreamBuffer in(bufferOf({0xDA, 0x02, 0x07}));
  bool flag = false;
  in >> flag;
  EXPECT_TRUE(flag);
}

TEST(PersistentItemTest, StringsReadWithEitherReader) {
  // Both string codes must suit both readers. Each reader gets a stream of its own, since reading
  // moves the position.
  for (uint8_t code : {0x0B, 0x0E}) {
    const Bytes bytes = {0xDA, code, 0, 0, 0, 3, 0, 0x61, 0, 0x62, 0, 0x63};
    NBXPersistentInputStreamBuffer narrow(bufferOf(bytes));
    EXPECT_EQ(narrow.readString(), "abc");
    NBXPersistentInputStreamBuffer wide(bufferOf(bytes));
    EXPECT_TRUE(wide.readWString() == L"abc");
  }
}

TEST(PersistentItemTest, TextsOfEveryLengthRoundTrip) {
  // Lengths come in neighbours such as 9 and 10 or 255, 256 and 257, so a mistake of one at such a
  // step shows. 0 covers the empty text and 5000 a long one.
  for (int length : {0, 1, 9, 10, 19, 20, 255, 256, 257, 5000}) {
    NBXString ascii;
    NBXWString wide;
    for (int i = 0; i < length; ++i) {
      ascii.append(static_cast<char>('a' + i % 26));
      // Every third character is 0x20AC, which needs both of its bytes, so losing the high byte or
      // swapping the two would be seen.
      wide.append(static_cast<wchar_t>(i % 3 == 0 ? 0x20AC : 0x41 + i % 26));
    }
    NBXPersistentOutputStreamBuffer out;
    out << ascii << wide;
    // Writes the wide text a second time under the code 0x0B; the last readWString below must
    // still return every character.
    out.writeString(wide);
    NBXPersistentInputStreamBuffer in(out.getBuffer());
    EXPECT_TRUE(in.readString() == ascii) << length;
    EXPECT_EQ(in.readWString().compare(wide), 0) << length;
    EXPECT_EQ(in.readWString().compare(wide), 0) << length;
  }
}

TEST(PersistentItemTest, NarrowTextTravelsInTheDefaultCharset) {
  // Whatever the default charset, its own text comes back unchanged.
  const NBXString text = NBXWString(L"Caf\x00E9 \x00FC").toString();
  NBXPersistentOutputStreamBuffer out;
  out << text;
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  // Compared with the narrow text widened again, not with the literal, because the default charset
  // may lack some of the literal's characters.
  EXPECT_TRUE(in.readWString().compare(NBXWString(text)) == 0);
  NBXPersistentInputStreamBuffer again(out.getBuffer());
  EXPECT_TRUE(again.readString() == text);
}

TEST(PersistentItemTest, NegativeStringCountReadsEmpty) {
  // The count 0xFFFFFFFE is -2 as a signed number and reads as an empty string. The position stops
  // at 6, after the two header bytes and the four of the count, so the bool item behind it is
  // untouched.
  NBXPersistentInputStreamBuffer in(bufferOf({0xDA, 0x0B, 0xFF, 0xFF, 0xFF, 0xFE, 0xDA, 0x02, 1}));
  EXPECT_TRUE(in.readString().isEmpty());
  EXPECT_EQ(in.getPosition(), 6);
}

TEST(PersistentItemTest, Binary) {
  NBXPersistentOutputStreamBuffer out;
  out << NBXBuffer("abc", 3);
  out.writeBinary("xyz", 3);
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  // Holds more bytes than the item has, so the read must replace the content and its size, not
  // just overwrite the first three bytes.
  NBXBuffer buffer("old, longer", 11);
  in >> buffer;
  EXPECT_EQ(bytesOf(buffer), (Bytes{'a', 'b', 'c'}));
  char exact[3];
  in.readBinaryExact(exact, 3);
  EXPECT_EQ(std::string(exact, 3), "xyz");
  // Nothing holds a pointer into what was read: copies share its bytes.
  const NBXBuffer copy = buffer;
  EXPECT_EQ(copy.getData(), buffer.getData());
}

TEST(PersistentItemTest, TakingTheBufferHandsOverWhatWasWritten) {
  // Written before and after the buffer is taken. The second time only a six-byte item with the
  // code 0x0C and the number 1 appears, not the leaf's content again, so taking the buffer must
  // not clear the stream's memory of objects.
  const TestLeaf leaf(1, "x");
  NBXPersistentOutputStreamBuffer out;
  out << 1;
  out.writeObject(&leaf);
  const Bytes first = bytesOf(out.getBuffer());
  EXPECT_EQ(bytesOf(out.takeBuffer()), first);
  EXPECT_TRUE(out.getBuffer().isEmpty());
  // The stream goes on, and still knows the objects it wrote.
  out.writeObject(&leaf);
  EXPECT_EQ(bytesOf(out.takeBuffer()), (Bytes{0xDA, 0x0C, 0, 0, 0, 1}));
}

// Streams that offer no window: every byte goes through write and read.
class WindowlessOutput : public NBXPersistentOutputStream {
public:
  // A count of zero or less adds nothing, so the source may then be null.
  void write(const void* source, int count) override {
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (count > 0) written.insert(written.end(), bytes, bytes + count);
  }
  Bytes written;
};

class WindowlessInput : public NBXPersistentInputStream {
public:
  explicit WindowlessInput(const Bytes& bytes) : bytes_(bytes) {}
  // A negative count steps back: at position 2, -2 leads to 0 and -3 is refused. The count is
  // widened before it is negated, since the negative of the smallest int does not fit an int. Both
  // limits are checked before anything is copied or moved.
  void read(void* destination, int count) override {
    if (count > getRemaining() || -int64_t(count) > int64_t(position_))
      fail("Incorrect data length");
    if (count > 0) std::memcpy(destination, bytes_.data() + position_, size_t(count));
    // A negative count becomes a huge size_t here, and the unsigned addition wraps around to the
    // smaller position that is wanted.
    position_ += count;
  }
  // The unsigned subtraction cannot wrap below zero, because read keeps the position within the
  // size.
  int64_t getRemaining() const override { return int64_t(bytes_.size() - position_); }

private:
  Bytes bytes_;
  size_t position_ = 0;
};

// Shared by both kinds of output stream, so that their bytes can be compared; the reads in the
// test below follow the same order. The box must have a first child, which is written once inside
// the box and once more by itself.
void writeEveryKind(NBXPersistentOutputStream& out, const TestBox& box) {
  out << -5 << true << 2.5f << 7u << 'c';
  out.writeInt64(-(int64_t(1) << 40));
  out.writeDouble(0.125);
  out << NBXString("plain") << NBXString(std::string(700, 'p').c_str())
      << NBXWString(L"wide \x20AC");
  out.writeBinary("bytes", 5);
  // The buffer is made from the text alone, without its terminating zero; the reader expects a
  // size of exactly 3000.
  out << NBXBuffer(std::string(3000, 'b').c_str());
  out.writeObject(&box);
  out.writeObject(box.children[0]);
}

TEST(PersistentItemTest, StreamsWithoutAWindowMoveTheSameBytes) {
  TestBox box;
  box.children.push_back(new TestLeaf(3, "three"));
  box.children.push_back(nullptr);
  WindowlessOutput plain;
  writeEveryKind(plain, box);
  const Bytes bytes = written([&](auto& out) { writeEveryKind(out, box); });
  EXPECT_EQ(plain.written, bytes);

  // Taken after the box and its leaf exist, so the comparison at the end covers only the objects
  // created by reading.
  const int live = TestCounted::live;
  WindowlessInput in(bytes);
  int number;
  bool flag;
  float real;
  unsigned int count;
  in >> number >> flag >> real >> count;
  EXPECT_EQ(number, -5);
  EXPECT_TRUE(flag);
  EXPECT_EQ(real, 2.5f);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(in.readInt8(), 'c');
  EXPECT_EQ(in.readInt64(), -(int64_t(1) << 40));
  EXPECT_EQ(in.readDouble(), 0.125);
  EXPECT_TRUE(in.readString() == "plain");
  EXPECT_EQ(in.readString().length(), 700);
  EXPECT_EQ(in.readWString().compare(NBXWString(L"wide \x20AC")), 0);
  char five[5];
  in.readBinaryExact(five, 5);
  NBXBuffer buffer;
  in >> buffer;
  EXPECT_EQ(buffer.getSize(), 3000u);
  {
    // The surrounding block destroys both objects read before the live count is compared. Each has
    // an owner of its own, so the child read separately must not also be deleted by the box.
    std::unique_ptr<NBXPersistent> readBox(in.readObject());
    std::unique_ptr<NBXPersistent> child(in.readObject());
    ASSERT_TRUE(dynamic_cast<TestBox*>(readBox.get()));
    EXPECT_EQ(static_cast<TestBox*>(readBox.get())->children.size(), 2u);
    EXPECT_EQ(static_cast<TestLeaf*>(child.get())->value, 3);
  }
  EXPECT_EQ(in.getRemaining(), 0);
  EXPECT_EQ(TestCounted::live, live);
}

TEST(PersistentItemTest, ReadFailures) {
  struct Case {
    Bytes bytes;
    std::function<void(NBXPersistentInputStream&)> read;
    const char* text;
  };
  auto readInt32 = [](NBXPersistentInputStream& in) { in.readInt32(); };
  auto readString = [](NBXPersistentInputStream& in) { in.readString(); };
  auto readWString = [](NBXPersistentInputStream& in) { in.readWString(); };
  auto readBinary = [](NBXPersistentInputStream& in) {
    NBXBuffer buffer;
    in.readBinary(buffer);
  };
  // Asks for exactly four bytes, so the rows using it can tell a wrong stated length from missing
  // data.
  auto readExact4 = [](NBXPersistentInputStream& in) {
    char bytes[4];
    in.readBinaryExact(bytes, 4);
  };
  // A count of 0x40000000 characters needs 2^31 bytes, which turns negative in a signed 32-bit int
  // and would slip past a plain check for too much. For binary data a length of -1 has a text of
  // its own. The exact reader reports a stated length of 3 as a mismatch, but a stated 4 with
  // three bytes left as missing data.
  const Case cases[] = {
      {{0xDA, 0x05, 0, 0}, readInt32, "Persistent read failed, Incorrect data length"},
      {{}, readInt32, "Persistent read failed, Incorrect data length"},
      {{0x00, 0x05, 0, 0, 0, 1}, readInt32, "Persistent read failed, Header expected"},
      {{0xDA, 0x06, 0, 0, 0, 1}, readInt32, "Persistent read failed, Bad header type (got=0x6, exp=0x5)"},
      {{0xDA, 0x05, 0, 0, 0, 1}, readString, "Persistent read failed, Bad header type (got=0x5, exp=string)"},
      {{0xDA, 0x0C, 0, 0, 0, 0}, readWString, "Persistent read failed, Bad header type (got=0xc, exp=string)"},
      // Counts and lengths larger than what is left: refused before room is made.
      {{0xDA, 0x0B, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0x41}, readString, "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x0B, 0x40, 0, 0, 0, 0, 0x41}, readString, "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x0E, 0x40, 0, 0, 1, 0, 0x41}, readWString, "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x0B, 0, 0, 0, 2, 0, 0x41, 0}, readString, "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x0D, 0x7F, 0xFF, 0xFF, 0xFF, 1}, readBinary, "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF}, readBinary, "Persistent read failed, Bad binary length"},
      {{0xDA, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF}, readExact4, "Persistent read failed, Bad binary length"},
      {{0xDA, 0x0D, 0, 0, 0, 3, 1, 2, 3}, readExact4, "Persistent read failed, Length of binary data doesn't match"},
      {{0xDA, 0x0D, 0, 0, 0, 4, 1, 2, 3}, readExact4, "Persistent read failed, Incorrect data length"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(readFailure(cases[i].bytes, cases[i].read), cases[i].text) << "case " << i;
}

TEST(PersistentItemTest, FailedReadLeavesThePosition) {
  NBXPersistentInputStreamBuffer in(bufferOf({0xDA, 0x05, 0, 0}));
  EXPECT_THROW(in.readInt32(), NBXPersistentReadException2);
  // The header was read and stays consumed; only the four-byte number failed, with two bytes left.
  // The position is therefore 2, not 0.
  EXPECT_EQ(in.getPosition(), 2);
  EXPECT_THROW(in.read(nullptr, -3), NBXPersistentReadException2);
  EXPECT_EQ(in.getPosition(), 2);
  // Steps back over the header. Nothing is copied on the way back, so the destination may be null.
  in.read(nullptr, -2);
  EXPECT_EQ(in.getPosition(), 0);
}

TEST(PersistentItemTest, PeekType) {
  NBXPersistentInputStreamBuffer in(bufferOf({0xDA, 0x05, 0, 0, 0, 9, 0x00, 0x05}));
  EXPECT_EQ(in.peekType(), 5);
  // Works only because peeking left the position in front of the header.
  EXPECT_EQ(in.readInt32(), 9);
  EXPECT_EQ(in.peekType(), 0);  // no magic byte
  EXPECT_EQ(in.getPosition(), 6);
  // Moves past the two bytes that are no item, so that the next peek happens at the very end.
  uint8_t skipped[2];
  in.read(skipped, 2);
  EXPECT_EQ(in.peekType(), 0);  // the end
  EXPECT_EQ(in.getPosition(), 8);
}

TEST(PersistentItemTest, StreamsStartAtVersionTwo) {
  NBXPersistentOutputStreamBuffer out;
  // Braces are needed: with parentheses this line would declare a function instead of a stream.
  NBXPersistentInputStreamBuffer in{NBXBuffer()};
  EXPECT_EQ(out.getVersion(), 2u);
  EXPECT_EQ(in.getVersion(), 2u);
  out.setVersion(0x06000012);
  EXPECT_EQ(out.getVersion(), 0x06000012u);
}

TEST(PersistentItemTest, InputSharesTheBuffer) {
  NBXBuffer payload = bufferOf({0xDA, 0x05, 0, 0, 0, 1});
  NBXPersistentInputStreamBuffer in(payload);
  // Changes the last byte of the number in payload alone. The stream must still read 1, so a write
  // has to part from the shared bytes first.
  payload.setByte(5, 2);
  EXPECT_EQ(in.readInt32(), 1);
}

TEST(PersistentItemTest, ReadExceptionTexts) {
  EXPECT_STREQ(NBXPersistentReadException().what(), "Persistent read failed");
  EXPECT_STREQ(NBXPersistentReadException2(NBXString("x")).what(), "Persistent read failed, x");
}

}  // namespace
