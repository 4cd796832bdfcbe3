/*
 * Pins down the 8-bit string as a value type and the storage behind it. Texts of up to 19
 * characters lie inside the object and report capacity 0; longer ones use a counted buffer that
 * copies share until one of them changes. The tests watch capacity and share count to see when a
 * buffer is made, shared, kept or dropped, and then cover comparison, searching, cutting, hashing
 * and case mapping. Case mapping depends on a process-wide default charset, so those tests use a
 * fixture and set the charset themselves.
 */
#include "base/string.h"

#include "base/charset.h"
#include "base/exception.h"
#include "base/wstring.h"

#include "tests/support/default_charset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <sstream>
#include <string>

namespace {

// Goes through the C string constructor, so a text too long to be inline gets a buffer of exactly
// length + 1.
NBXString ofLength(int32_t length, char fill = 'x') {
  return NBXString(std::string(length, fill).c_str());
}

TEST(StringTest, ShortTextsStayInline) {
  EXPECT_EQ(NBXString().getCapacity(), 0u);
  EXPECT_EQ(ofLength(19).getCapacity(), 0u);
  EXPECT_EQ(ofLength(20).getCapacity(), 21u);
  EXPECT_EQ(NBXString("ab", 2, "cd", 2), "abcd");
  EXPECT_EQ(NBXString("ab", 2, "cd", 2).getCapacity(), 0u);
}

TEST(StringTest, AppendGrowsToTheNextMultipleOf32) {
  NBXString text = ofLength(20);
  text.append('y');
  // 21 characters and the NUL need 22 bytes, rounded up to 32. That holds 31 characters; the next
  // one needs 33 bytes and leads to 64.
  EXPECT_EQ(text.getCapacity(), 32u);
  while (text.length() < 31) text.append('y');
  EXPECT_EQ(text.getCapacity(), 32u);
  text.append('z');
  EXPECT_EQ(text.getCapacity(), 64u);
  EXPECT_EQ(text.length(), 32);
  EXPECT_EQ(text, (std::string(20, 'x') + std::string(11, 'y') + "z").c_str());
}

// Every change of capacity is one allocation and one copy of the text.
template <class Text, class Unit>
int reallocationsOfAppendLoop(int32_t length, Unit unit) {
  Text text;
  int reallocations = 0;
  uint32_t capacity = text.getCapacity();
  for (int32_t i = 0; i < length; ++i) {
    text.append(unit);
    if (text.getCapacity() != capacity) ++reallocations;
    capacity = text.getCapacity();
  }
  return reallocations;
}

TEST(StringTest, AppendLoopsReallocateLogarithmicallyOften) {
  for (int32_t length : {1000, 100000, 1000000}) {
    // Growth by half the capacity at least: a logarithm to the base 1.5.
    const int limit = static_cast<int>(std::ceil(std::log(length) / std::log(1.5)));
    EXPECT_LE((reallocationsOfAppendLoop<NBXString>(length, 'x')), limit) << length;
    EXPECT_LE((reallocationsOfAppendLoop<NBXWString>(length, L'x')), limit) << length;
  }
}

TEST(StringTest, InlineTextGrowsToExactNeed) {
  NBXString text = ofLength(19);
  text.append("ab");
  // 19 + 2 characters and the NUL: the step from inline to a buffer is not rounded up to 32.
  EXPECT_EQ(text.getCapacity(), 22u);
}

TEST(StringTest, CopiesShareUntilOneChanges) {
  NBXString original = ofLength(25);
  NBXString copy;
  copy = original;
  EXPECT_EQ(original.getShareCount(), 2);
  EXPECT_EQ(copy.c_str(), original.c_str());
  // The change gives the copy a buffer of its own with 25 + 1 + 1 bytes, exact and not rounded.
  // The original keeps the old buffer and is its only user again.
  copy.append('!');
  EXPECT_EQ(copy.getCapacity(), 27u);
  EXPECT_EQ(copy.getShareCount(), 1);
  EXPECT_EQ(original.getShareCount(), 1);
  EXPECT_EQ(original, std::string(25, 'x').c_str());
  EXPECT_EQ(copy, (std::string(25, 'x') + "!").c_str());
}

TEST(StringTest, TruncatingASharedTextCanBringItInline) {
  NBXString original = ofLength(30);
  NBXString copy(original);
  // A shared buffer cannot be cut in place, so the ten remaining characters are copied out, and
  // they fit inline.
  copy.truncate(10);
  EXPECT_EQ(copy.getCapacity(), 0u);
  EXPECT_EQ(copy, "xxxxxxxxxx");
  EXPECT_EQ(original.length(), 30);
}

TEST(StringTest, AnUnsharedBufferStaysWhenTheTextShrinks) {
  NBXString text = ofLength(30);
  text.truncate(5);
  // With a single user the text is cut in place and the 31 bytes stay, even though five characters
  // would fit inline.
  EXPECT_EQ(text.getCapacity(), 31u);
  EXPECT_EQ(text, "xxxxx");
  // A length beyond the present one changes nothing; truncate does not extend.
  text.truncate(9);
  EXPECT_EQ(text.length(), 5);
}

TEST(StringTest, SelfAssignmentKeepsTheText) {
  NBXString text = ofLength(25);
  NBXString& same = text;
  // Releasing the old buffer before taking the new one would destroy the only copy of the text.
  text = same;
  EXPECT_EQ(text.getShareCount(), 1);
  EXPECT_EQ(text.length(), 25);
}

TEST(StringTest, AppendingOwnCharactersAcrossReallocation) {
  NBXString text = ofLength(31, 'a');  // unshared capacity 32, full
  // The source lies in the very buffer that has to be replaced, so that buffer must live until its
  // characters are copied.
  text.append(text);
  EXPECT_EQ(text, std::string(62, 'a').c_str());
  NBXString small("abc");
  // The source ends at the NUL that the first appended character overwrites, so its length has to
  // be known before copying starts.
  small.append(small.c_str() + 1);
  EXPECT_EQ(small, "abcbc");
  NBXString grown = ofLength(18, 'b');
  grown.append(grown.c_str(), grown.length());  // inline to buffer
  EXPECT_EQ(grown, std::string(36, 'b').c_str());
}

TEST(StringTest, AssigningOwnCharacters) {
  NBXString text = ofLength(24);
  // The different first character proves that the assignment began at the second one. The move
  // within the same buffer overlaps.
  text.resize(24, true)[0] = 'a';
  text.assign(text.c_str() + 1);
  EXPECT_EQ(text, std::string(23, 'x').c_str());
  NBXString small("hello");
  small.assign(small.c_str() + 2, 2);
  EXPECT_EQ(small, "ll");
}

TEST(StringTest, OverlongResultsFailWithoutChangingTheString) {
  NBXString text = ofLength(25);
  // With one more byte for the NUL, this size would wrap to 0 in 32 bits and look tiny. The next
  // size is just past what a signed length can hold.
  EXPECT_THROW(text.resize(0xFFFFFFFFu, true), std::bad_alloc);
  EXPECT_THROW(text.resize(0x80000000u, true), std::bad_alloc);
  EXPECT_EQ(text, std::string(25, 'x').c_str());
  EXPECT_EQ(text.getCapacity(), 26u);
  // The sums are refused before a byte of the pieces is read.
  const char* piece = "x";
  EXPECT_THROW(NBXString(piece, INT32_MAX, piece, 1), std::bad_alloc);
  EXPECT_THROW(text.append(piece, INT32_MAX), std::bad_alloc);
  EXPECT_EQ(text, std::string(25, 'x').c_str());
}

TEST(StringTest, InvalidArgumentsAreRefused) {
  EXPECT_THROW(NBXString(static_cast<const char*>(nullptr)), NBXNullPointerException);
  EXPECT_THROW(NBXString("abc", -1), NBXIllegalArgumentException);
  NBXString text("abc");
  EXPECT_THROW(text.append(static_cast<const char*>(nullptr)), NBXNullPointerException);
  // Where the constructor refuses a negative length, append ignores it like a length of 0.
  text.append("def", -3);
  text.append("def", 0);
  EXPECT_EQ(text, "abc");
}

TEST(StringTest, EmbeddedNulCountsInTheLength) {
  NBXString text("a\0b", 3);
  EXPECT_EQ(text.length(), 3);
  EXPECT_EQ(text.charAt(2), 'b');
  EXPECT_TRUE(text == NBXString("a\0c", 3));  // comparison stops at the NUL
  EXPECT_NE(text.getHashValue(), NBXString("a\0c", 3).getHashValue());
}

TEST(StringTest, Concatenation) {
  NBXString long1 = ofLength(25);
  NBXString sum = long1 + "";
  EXPECT_EQ(sum.getShareCount(), 2);  // the empty piece gives a copy
  // The third user is the temporary result, which lives until the end of the full expression.
  EXPECT_EQ(("" + long1).getShareCount(), 3);
  EXPECT_EQ(NBXString("ab") + NBXString("cd"), "abcd");
  EXPECT_EQ("ab" + NBXString("cd"), "abcd");
  EXPECT_EQ(NBXString() + "cd", "cd");
  // Neither piece needs a buffer, but the result has 30 characters and gets exactly one byte more
  // for the NUL.
  EXPECT_EQ((ofLength(15) + ofLength(15)).getCapacity(), 31u);
}

TEST(StringTest, Compare) {
  struct Case {
    const char* first;
    const char* second;
    bool caseSensitive;
    int sign;
  } cases[] = {
      {"abc", "ABD", false, -1}, {"a", "ab", true, -1}, {"ab", "a", true, 1},
      {"abc", "abc", true, 0},   {"ABC", "abc", false, 0}, {"\xE9", "a", true, 1},
      {"", "", true, 0},
  };
  for (const Case& c : cases) {
    int32_t result = NBXString(c.first).compare(NBXString(c.second), c.caseSensitive);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first << " / " << c.second;
    // With case the result is exactly -1, 0 or 1; without case only its sign counts. Bytes compare
    // as unsigned, so 0xE9 comes after a.
    if (c.caseSensitive) {
      EXPECT_EQ(result, c.sign);
    }
  }
}

TEST(StringTest, IsPrefixOf) {
  EXPECT_TRUE(NBXString("ab").isPrefixOf(NBXString("abc")));
  EXPECT_FALSE(NBXString("abc").isPrefixOf(NBXString("ab")));
  EXPECT_TRUE(NBXString("").isPrefixOf(NBXString("ab")));
  EXPECT_FALSE(NBXString("AB").isPrefixOf(NBXString("abc")));
  EXPECT_TRUE(NBXString("AB").isPrefixOf(NBXString("abc"), false));
}

TEST(StringTest, IndexOf) {
  NBXString text("abcabc");
  EXPECT_EQ(text.indexOf('c'), 2);
  EXPECT_EQ(text.indexOf('c', 3), 5);
  EXPECT_EQ(text.indexOf('c', 6), -1);
  // A negative start is not moved up to 0, or the a at index 0 would be found.
  EXPECT_EQ(text.indexOf('a', -1), -1);
  EXPECT_EQ(text.indexOf('z'), -1);
}

TEST(StringTest, Substrings) {
  NBXString text("abcdef");
  // Positions before the text use up the count: start -2 with count 5 covers -2 to 2 and leaves
  // abc. The extreme rows check that start and count combine without overflow.
  struct Case {
    int32_t start;
    int32_t count;
    const char* expected;
  } mids[] = {
      {-2, 5, "abc"}, {2, 2, "cd"}, {4, 10, "ef"}, {6, 1, ""}, {-3, 3, ""},
      {1, 0, ""},     {0, -1, ""},  {INT32_MIN, INT32_MAX, ""}, {-1, INT32_MAX, "abcdef"},
  };
  for (const Case& c : mids) EXPECT_EQ(text.mid(c.start, c.count), c.expected) << c.start << "," << c.count;
  EXPECT_EQ(text.left(0), "");
  EXPECT_EQ(text.left(-1), "");
  EXPECT_EQ(text.left(2), "ab");
  EXPECT_EQ(text.left(99), "abcdef");
  EXPECT_EQ(text.right(2), "ef");
  EXPECT_EQ(text.right(99), "abcdef");
  EXPECT_EQ(text.right(0), "");
  EXPECT_EQ(text.right(INT32_MIN), "");
}

TEST(StringTest, Trim) {
  // Only the six ASCII white space characters are cut off; the byte 0xA0, a no-break space in
  // windows-1252, stays.
  struct Case {
    const char* text;
    const char* trimmed;
    const char* rightTrimmed;
  } cases[] = {
      {"   ", "", ""},
      {"a b", "a b", "a b"},
      {" \t\n\v\f\rab \r\n", "ab", " \t\n\v\f\rab"},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    NBXString both(c.text);
    both.trim();
    EXPECT_EQ(both, c.trimmed);
    NBXString right(c.text);
    right.trimRight();
    EXPECT_EQ(right, c.rightTrimmed);
  }
  NBXString shared = ofLength(25) + "   ";
  NBXString copy(shared);
  // The copy shares its buffer here, so trimming must detach it and leave the other string at 28
  // characters.
  copy.trim();
  EXPECT_EQ(copy.length(), 25);
  EXPECT_EQ(shared.length(), 28);
}

TEST(StringTest, HashValue) {
  EXPECT_EQ(NBXString().getHashValue(), 0u);
  // Each step multiplies the hash by 8 and adds three times the character: 65 * 3 = 195 for A.
  // Characters count as signed, so 0xFF adds -3, which is 4294967293 as unsigned.
  EXPECT_EQ(NBXString("A").getHashValue(), 195u);
  EXPECT_EQ(NBXString("\xFF").getHashValue(), 4294967293u);
  EXPECT_EQ(NBXString("AB").getHashValue(), 195u * 8 + 66 * 3);
}

TEST(StringTest, ClearAndAssign) {
  NBXString text = ofLength(40);
  NBXString copy(text);
  text.clear();
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(text.getCapacity(), 0u);
  // Clearing gives up the shared buffer, and the copy remains as its only user.
  EXPECT_EQ(copy.getShareCount(), 1);
  text.assign("0123456789012345678901");
  EXPECT_EQ(text.getCapacity(), 23u);
  text.assign("short");
  // Unlike truncate, assigning a short text drops the buffer and goes back inline.
  EXPECT_EQ(text.getCapacity(), 0u);
}

// Case mapping goes through the process default charset, which these tests set.
class StringCaseTest : public CharsetDefaultTest {};

TEST_F(StringCaseTest, CaseGoesThroughTheDefaultCharset) {
  NBXCharset::setDefaultForTest(NBXCharset::kWindows1252);
  NBXString text("Caf\xE9 \xDF");
  text.toUpperCase();
  // The sharp s has no single capital letter in this charset and stays as it is.
  EXPECT_EQ(text, "CAF\xC9 \xDF");
  text.toLowerCase();
  EXPECT_EQ(text, "caf\xE9 \xDF");
  NBXString yDiaeresis("\xFF");
  yDiaeresis.toUpperCase();  // U+0178 is 0x9F in windows-1252
  EXPECT_EQ(yDiaeresis, "\x9F");
  NBXCharset::setDefaultForTest(NBXCharset::kUtf8);
  NBXString utf8("\xC3\xA9t\xC3\xA9");
  utf8.toUpperCase();
  // Mapping works on characters, not bytes: each two-byte letter is changed as a whole.
  EXPECT_EQ(utf8, "\xC3\x89T\xC3\x89");
}

TEST_F(StringCaseTest, ToAscii) {
  NBXCharset::setDefaultForTest(NBXCharset::kWindows1251);
  NBXString cyrillic("\xC6\xE8\xE2\xEE");  // Zhivo
  cyrillic.toAscii();
  // One letter may become several: the first gives ZH, so four characters grow to five.
  EXPECT_EQ(cyrillic, "ZHivo");
  NBXCharset::setDefaultForTest(NBXCharset::kWindows1252);
  NBXString latin("na\xEFve \x80");
  latin.toAscii();
  // The euro sign, 0x80 in windows-1252, has no ASCII replacement and is dropped, which leaves the
  // blank at the end.
  EXPECT_EQ(latin, "naive ");
}

TEST(StringTest, StreamStopsAtNul) {
  std::ostringstream out;
  // The string holds five characters, but the stream gets only those before the NUL.
  out << NBXString("ab\0cd", 5);
  EXPECT_EQ(out.str(), "ab");
}

}  // namespace
