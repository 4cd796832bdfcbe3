/*
 * Exercises the buffer through its public calls: sharing between copies, editing, refusals, and
 * the hex and Base64 texts. Tests build buffers with bytesOf and compare them through contentOf,
 * while equal getData pointers show that two buffers share one block. Several tests run a table of
 * calls or texts in a loop, with SCOPED_TRACE marking the entry that failed.
 */
#include "base/buffer.h"

#include "base/exception.h"
#include "base/string.h"

#include "tests/support/text_of.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The length comes from the string, not from a terminator, so zero bytes inside the text are kept.
NBXBuffer bytesOf(const std::string& text) {
  return NBXBuffer(text.data(), static_cast<int32_t>(text.size()));
}

std::string contentOf(const NBXBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getSize());
}

// The cast wraps at 256, so counting(256) holds each byte value exactly once.
NBXBuffer counting(int n) {
  NBXBuffer buffer;
  for (int i = 0; i < n; ++i) buffer.append(static_cast<uint8_t>(i));
  return buffer;
}

TEST(BufferTest, ConstructionForms) {
  EXPECT_TRUE(NBXBuffer().isEmpty());
  EXPECT_EQ(NBXBuffer().getData(), nullptr);
  // The explicit length 4 carries the zero byte; the literal alone would end after "ab".
  EXPECT_EQ(contentOf(NBXBuffer(NBXString("ab\0c", 4))), std::string("ab\0c", 4));
  // The uint64_t argument selects construction by size, which gives zero bytes.
  EXPECT_EQ(contentOf(NBXBuffer(uint64_t{3})), std::string(3, '\0'));
  EXPECT_EQ(contentOf(bytesOf("xyz")), "xyz");
}

TEST(BufferTest, CopySharesUntilOneSideChanges) {
  NBXBuffer source = bytesOf("abcd");
  NBXBuffer copy = source;
  EXPECT_EQ(copy.getData(), source.getData());
  // The non-const at returns a writable reference, so the copy needs its own block before the
  // assignment happens.
  copy.at(1) = 'X';
  EXPECT_NE(copy.getData(), source.getData());
  EXPECT_EQ(contentOf(source), "abcd");
  EXPECT_EQ(contentOf(copy), "aXcd");
}

TEST(BufferTest, EveryChangeLeavesOtherCopiesAlone) {
  // resize appears twice, to shrink and to grow, and appendBuffer gets the buffer itself as its
  // source.
  const std::vector<std::function<void(NBXBuffer&)>> changes = {
      [](NBXBuffer& b) { b.setByte(0, 'X'); },
      [](NBXBuffer& b) { b.append('X'); },
      [](NBXBuffer& b) { b.append("XY", 2); },
      [](NBXBuffer& b) { b.appendBuffer(b); },
      [](NBXBuffer& b) { b.insert(1, "XY", 2); },
      [](NBXBuffer& b) { b.erase(1, 2); },
      [](NBXBuffer& b) { b.assign("XY", 2); },
      [](NBXBuffer& b) { b.resize(2); },
      [](NBXBuffer& b) { b.resize(9); },
      [](NBXBuffer& b) { b.reserve(100); },
      [](NBXBuffer& b) { b.clearBytes(); },
      [](NBXBuffer& b) { b.getWritableData()[0] = 'X'; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    // A fresh pair for each entry, so that every change meets a shared block; after one change the
    // two would already be apart.
    const NBXBuffer source = bytesOf("abcd");
    NBXBuffer copy = source;
    changes[i](copy);
    EXPECT_EQ(contentOf(source), "abcd");
  }
}

TEST(BufferTest, AppendLoopsReallocateLogarithmicallyOften) {
  NBXBuffer buffer;
  int reallocations = 0;
  const uint8_t* bytes = nullptr;
  for (int i = 0; i < 1000000; ++i) {
    buffer.append(static_cast<uint8_t>(i));
    if (buffer.getData() != bytes) ++reallocations;
    bytes = buffer.getData();
  }
  // From one byte, growth by half needs about 35 steps to reach 1000000 (1.5 to the 34th is just
  // under it), so 40 leaves a small margin.
  EXPECT_LE(reallocations, 40);  // half as much room again each time
  EXPECT_EQ(buffer.getSize(), 1000000u);
  // 999999 is 3906 * 256 + 63, so the last byte is 63.
  EXPECT_EQ(buffer.at(999999), static_cast<uint8_t>(999999));
}

TEST(BufferTest, MovingHandsTheBytesOver) {
  NBXBuffer source = bytesOf("abcd");
  const NBXBuffer copy = source;
  // Noted before the moves, so the checks below can tell a handed-over block from a fresh one with
  // equal content.
  const uint8_t* bytes = source.getData();
  NBXBuffer moved(std::move(source));
  EXPECT_EQ(moved.getData(), bytes);
  EXPECT_TRUE(source.isEmpty());
  NBXBuffer assigned = bytesOf("xy");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.getData(), bytes);
  EXPECT_TRUE(moved.isEmpty());
  source.append('z');  // a moved-from buffer is an empty one
  EXPECT_EQ(contentOf(source), "z");
  assigned.setByte(0, 'X');  // still shared with copy: detaches
  EXPECT_EQ(contentOf(copy), "abcd");
  EXPECT_EQ(contentOf(assigned), "Xbcd");
}

TEST(BufferTest, WritesThroughALentReferenceNeverReachALaterCopy) {
  NBXBuffer source = bytesOf("abcd");
  uint8_t& byte = source.at(0);
  uint8_t* data = source.getWritableData();
  // byte and data were lent before this copy, and writing through them calls no buffer method that
  // could detach. The copy therefore needs its own bytes from the start; the assignment below
  // checks the same for operator=.
  const NBXBuffer copy = source;
  NBXBuffer assigned;
  assigned = source;
  byte = 'X';
  data[1] = 'Y';
  EXPECT_EQ(contentOf(source), "XYcd");
  EXPECT_EQ(contentOf(copy), "abcd");
  EXPECT_EQ(contentOf(assigned), "abcd");
}

TEST(BufferTest, CopiesShareAgainOnceTheLentBytesMoved) {
  NBXBuffer source = bytesOf("abcd");
  source.getWritableData();
  // New content ends the lent state that getWritableData began, so the next copy may share the
  // block again.
  source.assign("efgh", 4);
  const NBXBuffer copy = source;
  EXPECT_EQ(copy.getData(), source.getData());
}

TEST(BufferTest, ClearingASharedBufferKeepsTheOtherCopy) {
  const NBXBuffer source = bytesOf("abc");
  NBXBuffer cleared = source;
  cleared.clearBytes();
  // clearBytes sets the bytes to zero and keeps the size; it does not empty the buffer.
  EXPECT_EQ(contentOf(cleared), std::string(3, '\0'));
  EXPECT_EQ(contentOf(source), "abc");
}

TEST(BufferTest, IndexFailuresNameIndexAndBounds) {
  // The reported max is the size, 4, for every call. erase(4, 1) names its start, while erase(2,
  // 5) names its end, 2 + 5 = 7. The end of erase(3, 0x7FFFFFFF) would be 2147483650, beyond 32
  // bits, and the text shows 2147483647 instead.
  struct Case {
    const char* name;
    std::function<void(NBXBuffer&)> call;
    const char* text;
  } cases[] = {
      {"at -1", [](NBXBuffer& b) { b.at(-1); }, "Index out of range (index=-1, min=0, max=4)"},
      {"at size", [](NBXBuffer& b) { b.at(4); }, "Index out of range (index=4, min=0, max=4)"},
      {"const at", [](NBXBuffer& b) { static_cast<const NBXBuffer&>(b).at(4); },
       "Index out of range (index=4, min=0, max=4)"},
      {"setByte", [](NBXBuffer& b) { b.setByte(9, 0); }, "Index out of range (index=9, min=0, max=4)"},
      {"insert past end", [](NBXBuffer& b) { b.insert(5, "x", 1); },
       "Index out of range (index=5, min=0, max=4)"},
      {"insert before start", [](NBXBuffer& b) { b.insert(-1, "x", 1); },
       "Index out of range (index=-1, min=0, max=4)"},
      {"erase past end", [](NBXBuffer& b) { b.erase(2, 5); },
       "Index out of range (index=7, min=0, max=4)"},
      {"erase at size", [](NBXBuffer& b) { b.erase(4, 1); },
       "Index out of range (index=4, min=0, max=4)"},
      {"erase sum beyond 32 bits", [](NBXBuffer& b) { b.erase(3, 0x7FFFFFFF); },
       "Index out of range (index=2147483647, min=0, max=4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NBXBuffer buffer = bytesOf("abcd");
    try {
      c.call(buffer);
      // Reached only when the call returns without throwing.
      ADD_FAILURE() << "no failure";
    } catch (const NBXRangeException& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    // A refused call must leave the content as it was.
    EXPECT_EQ(contentOf(buffer), "abcd");
  }
}

TEST(BufferTest, NegativeLengthsAndCountsAreRefused) {
  // The last entry tests the constructor and leaves its argument alone, so the content check below
  // holds trivially for it.
  const std::vector<std::function<void(NBXBuffer&)>> calls = {
      [](NBXBuffer& b) { b.append("x", -1); },
      [](NBXBuffer& b) { b.insert(0, "x", -1); },
      [](NBXBuffer& b) { b.erase(0, -1); },
      [](NBXBuffer& b) { b.assign("x", -1); },
      [](NBXBuffer&) { NBXBuffer("x", -5); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    NBXBuffer buffer = bytesOf("abcd");
    EXPECT_THROW(calls[i](buffer), NBXIllegalArgumentException);
    EXPECT_EQ(contentOf(buffer), "abcd");
  }
}

TEST(BufferTest, EditingOperations) {
  NBXBuffer buffer = bytesOf("abcd");
  // Erasing 0 bytes is accepted even with a start far past the end.
  buffer.erase(100, 0);
  EXPECT_EQ(contentOf(buffer), "abcd");
  // Position 4 equals the size: inserting there appends.
  buffer.insert(4, "ef", 2);
  EXPECT_EQ(contentOf(buffer), "abcdef");
  buffer.insert(0, "_", 1);
  // Takes three bytes from position 2 of "_abcdef", which are "bcd".
  buffer.erase(2, 3);
  EXPECT_EQ(contentOf(buffer), "_aef");
  buffer << 'g' << 'h';
  EXPECT_EQ(contentOf(buffer), "_aefgh");
  buffer.resize(3);
  EXPECT_EQ(contentOf(buffer), "_ae");
  buffer.resize(5);
  // Growing fills with zero bytes; the "bcd"-like remains of earlier content, here "fgh", must not
  // come back.
  EXPECT_EQ(contentOf(buffer), std::string("_ae\0\0", 5));
  buffer.assign("", 0);
  EXPECT_TRUE(buffer.isEmpty());
  EXPECT_EQ(buffer.getWritableData(), nullptr);
}

TEST(BufferTest, BytesOfTheBufferItselfCanBeAddedToIt) {
  NBXBuffer buffer = bytesOf("abcd");
  buffer.appendBuffer(buffer);
  EXPECT_EQ(contentOf(buffer), "abcdabcd");
  buffer.reserve(buffer.getSize());  // no room left, so the next append moves the bytes
  // The source lies in the block being replaced, so its bytes have to be read before that block is
  // released.
  buffer.append(buffer.getData() + 1, 3);
  EXPECT_EQ(contentOf(buffer), "abcdabcdbcd");
  // Offset 8 is the last "bcd". Inserting at the front shifts those very bytes, so a plain move
  // followed by a copy would read the wrong ones.
  buffer.insert(0, buffer.getData() + 8, 3);
  EXPECT_EQ(contentOf(buffer), "bcdabcdabcdbcd");
  // Offset 3 of "bcdabcdabcdbcd" starts an "abcd"; here source and target overlap in one block.
  buffer.assign(buffer.getData() + 3, 4);
  EXPECT_EQ(contentOf(buffer), "abcd");
}

TEST(BufferTest, CopyOutStopsAtTheSmallerSize) {
  const NBXBuffer buffer = bytesOf("abcd");
  char out[8] = {};
  EXPECT_EQ(buffer.copyOut(out, 2), 2u);
  // The zeros that out started with end the string after the two copied bytes.
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(buffer.copyOut(out, sizeof out), 4u);
  EXPECT_STREQ(out, "abcd");
  EXPECT_EQ(NBXBuffer().copyOut(out, 8), 0u);
}

TEST(BufferTest, Equality) {
  EXPECT_EQ(bytesOf("ab"), bytesOf("ab"));
  EXPECT_NE(bytesOf("ab"), bytesOf("abc"));
  EXPECT_NE(bytesOf("ab"), bytesOf("ac"));
  // A buffer that never held bytes equals one made from an empty text.
  EXPECT_EQ(NBXBuffer(), bytesOf(""));
}

TEST(BufferTest, HexForm) {
  EXPECT_EQ(printed(NBXBuffer()), "[]");
  EXPECT_EQ(printed(bytesOf("\x01\x02\x03\x04\x05")), "[01020304 05]");
  EXPECT_EQ(printed(counting(9)), "[00010203 04050607 08]");
  // A blank stands between groups of four bytes, so a full last group has none after it.
  EXPECT_EQ(printed(counting(8)), "[00010203 04050607]");
  EXPECT_EQ(printed(bytesOf("\xab\xff")), "[ABFF]");
}

TEST(BufferTest, Base64Encoding) {
  // 0xFB splits into the six-bit values 62 and 48, the second being 'w'. The URL-safe form changes
  // the characters for 62 and 63 to '-' and '_' and keeps the '=' padding.
  struct Case {
    std::string bytes;
    bool urlSafe;
    const char* text;
  } cases[] = {
      {"", false, ""},          {"a", false, "YQ=="},       {"ab", false, "YWI="},
      {"abc", false, "YWJj"},   {"abcd", false, "YWJjZA=="}, {"\xfb", true, "-w=="},
      {"\xfb", false, "+w=="},  {"\xff\xff\xff", true, "____"}, {"\xff\xff\xff", false, "////"},
      {std::string(3, '\0'), false, "AAAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(bytesOf(c.bytes).toBase64(c.urlSafe), c.text);
  }
}

TEST(BufferTest, Base64DecodingStopsAtTheFirstForeignCharacter) {
  // Only whole bytes come out: "YW" carries 12 bits and gives one byte, "Y" carries 6 and gives
  // none. '-' is foreign to the decoder, so "-w==" gives nothing although the URL-safe encoder
  // writes it.
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"YWJj", "abc"},    {"YW", "a"},        {"YW=J", "a"},     {"YWI", "ab"},
      {"Y", ""},          {"", ""},           {"YWJj-YWJj", "abc"}, {"YW Jj", "a"},
      {"-w==", ""},       {"+w==", "\xfb"},   {"YWJjZA==", "abcd"}, {"////", "\xff\xff\xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(contentOf(NBXBuffer::fromBase64(c.text)), c.bytes);
  }
}

TEST(BufferTest, Base64RoundTripsEveryByte) {
  const NBXBuffer all = counting(256);
  // Steps of 37 leave remainders 0, 1 and 2 on division by 3 in turn, so texts with no, two and
  // one padding characters all occur.
  for (int length = 0; length <= 256; length += 37) {
    NBXBuffer piece = all;
    piece.resize(length);
    EXPECT_EQ(NBXBuffer::fromBase64(piece.toBase64()), piece);
  }
}

TEST(BufferTest, Base64Characters) {
  for (int c = 0; c < 256; ++c) {
    // '=' is not among the accepted characters; it counts as padding, not as a value.
    const bool expected = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '+' || c == '/';
    EXPECT_EQ(NBXBuffer::isBase64Char(static_cast<uint8_t>(c)), expected) << c;
  }
  EXPECT_EQ(NBXBuffer::base64Value('A'), 0);
  EXPECT_EQ(NBXBuffer::base64Value('a'), 26);
  EXPECT_EQ(NBXBuffer::base64Value('0'), 52);
  EXPECT_EQ(NBXBuffer::base64Value('/'), 63);
  // -1 marks a character outside the alphabet, since 0 is the value of 'A'.
  EXPECT_EQ(NBXBuffer::base64Value('-'), -1);
}

TEST(BufferTest, CopiesMayLiveOnDifferentThreads) {
  Watchdog watchdog;
  const NBXBuffer shared = bytesOf("payload");
  auto copyMany = [&shared] {
    for (int i = 0; i < 100000; ++i) {
      // Each round takes and drops two references to the block, one by copy construction and one
      // by assignment, while the other threads do the same.
      NBXBuffer copy = shared;
      NBXBuffer other;
      other = copy;
    }
  };
  {
    HelperThread first(copyMany);
    HelperThread second(copyMany);
    copyMany();
  }
  NBXBuffer last = shared;
  last.setByte(0, 'P');  // a count off by one would have freed or kept the block shared
  EXPECT_EQ(contentOf(shared), "payload");
  EXPECT_EQ(contentOf(last), "Payload");
}

}  // namespace
