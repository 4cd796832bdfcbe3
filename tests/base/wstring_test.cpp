/*
 * Checks the wide string class: storage, sharing, comparison, cutting, case and conversion to and
 * from byte strings. Short texts live inside the object; longer ones use a buffer that copies
 * share until one of them changes, and the capacity and share count make this visible. Most
 * expectations compare with a literal, since the class accepts one on the right of ==.
 */
#include "base/wstring.h"

#include "base/charset.h"
#include "base/string.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

NBXWString ofLength(int32_t length, wchar_t fill = L'x') {
  // The fill must not be zero, because the string is built from c_str and would end at the first
  // zero unit.
  return NBXWString(std::wstring(length, fill).c_str());
}

TEST(WStringTest, NineUnitsStayInline) {
  // A capacity of 0 means inline storage. Beyond that it counts the terminator too, so ten units
  // need 11. Appending grows in larger steps: the eleventh unit takes the capacity to 32 and not
  // to 12.
  EXPECT_EQ(ofLength(9).getCapacity(), 0u);
  EXPECT_EQ(ofLength(10).getCapacity(), 11u);
  NBXWString text = ofLength(10);
  text.append(L'y');
  EXPECT_EQ(text.getCapacity(), 32u);
}

TEST(WStringTest, CopiesShareUntilOneChanges) {
  NBXWString original = ofLength(12);
  NBXWString copy(original);
  EXPECT_EQ(original.getShareCount(), 2);
  // The first change gives the copy a buffer of its own with room for 12 units and the terminator.
  // Without that step the original would change as well.
  copy.replace(L'x', L'y');
  EXPECT_TRUE(original == std::wstring(12, L'x').c_str());
  EXPECT_TRUE(copy == std::wstring(12, L'y').c_str());
  EXPECT_EQ(copy.getCapacity(), 13u);
}

TEST(WStringTest, AppendingOwnUnits) {
  NBXWString text = ofLength(31, L'a');
  // Source and target are the same buffer, and 62 units do not fit into it. The old units must
  // stay readable until they are copied, so the buffer cannot be released first.
  text.append(text);
  EXPECT_TRUE(text == std::wstring(62, L'a').c_str());
  NBXWString small(L"abc");
  small.append(small.c_str() + 1);
  EXPECT_TRUE(small == L"abcbc");
  // The source lies inside the string being overwritten: from "abcbc" the last two units move to
  // the front.
  small.assign(small.c_str() + 3);
  EXPECT_TRUE(small == L"bc");
}

TEST(WStringTest, Compare) {
  struct Case {
    const wchar_t* first;
    const wchar_t* second;
    bool caseSensitive;
    // 0 means no limit; otherwise no more than this many units are compared, so "abc" equals "ab"
    // with a limit of 2. Case is ignored one unit at a time: U+00DF is not expanded to SS and
    // therefore sorts after it.
    int32_t maxLength;
    int32_t expected;
  } cases[] = {
      {L"a", L"B", false, 0, -1},     {L"a", L"B", true, 0, 1},   {L"abc", L"ab", true, 0, 1},
      {L"abc", L"ab", true, 2, 0},    {L"ab", L"abc", true, 0, -1}, {L"\u00E9", L"\u00C9", false, 0, 0},
      {L"\u00DF", L"SS", false, 0, 1}, {L"", L"", true, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NBXWString(c.first).compare(NBXWString(c.second), c.caseSensitive, c.maxLength),
              c.expected);
  }
  // The object is the prefix and the argument is the longer text. Case counts unless false is
  // passed.
  EXPECT_TRUE(NBXWString(L"Ab").isPrefixOf(NBXWString(L"aBc"), false));
  EXPECT_FALSE(NBXWString(L"Ab").isPrefixOf(NBXWString(L"aBc")));
  EXPECT_FALSE(NBXWString(L"abc").isPrefixOf(NBXWString(L"ab")));
  EXPECT_TRUE(NBXWString().isPrefixOf(NBXWString(L"ab")));
}

TEST(WStringTest, LastIndexOf) {
  NBXWString text(L"abcabc");
  EXPECT_EQ(text.lastIndexOf(L'a'), 3);
  // The second argument is the last position looked at: searching back from 2 skips the match at
  // 3. A position past the end starts at the end.
  EXPECT_EQ(text.lastIndexOf(L'a', 2), 0);
  EXPECT_EQ(text.lastIndexOf(L'a', 99), 3);
  EXPECT_EQ(text.lastIndexOf(L'z'), -1);
  EXPECT_EQ(NBXWString().lastIndexOf(L'a'), -1);
}

TEST(WStringTest, Substrings) {
  NBXWString text(L"abcdef");
  // The arguments are start and length. Five units from -2 reach up to position 3, and the two
  // before the text are lost, which leaves three.
  EXPECT_TRUE(text.substring(-2, 5) == L"abc");
  EXPECT_TRUE(text.substring(6, 1) == L"");
  EXPECT_TRUE(text.left(2) == L"ab");
  EXPECT_TRUE(text.right(99) == L"abcdef");
  EXPECT_TRUE(text.right(2) == L"ef");
  // The array has room for exactly the six units, so getChars must not add a terminator, and the
  // length is passed explicitly below.
  wchar_t units[6] = {};
  text.getChars(units);
  EXPECT_EQ(std::wstring(units, 6), L"abcdef");
}

TEST(WStringTest, Reserve) {
  NBXWString text(L"abc");
  text.reserve(40);
  EXPECT_EQ(text.getCapacity(), 41u);
  EXPECT_TRUE(text == L"abc");
  // A smaller request never shrinks the buffer.
  text.reserve(2);
  EXPECT_EQ(text.getCapacity(), 41u);
}

TEST(WStringTest, WhiteSpace) {
  NBXWString text(L"\u3000\t a b\u2028\u00A0");
  text.trim();
  EXPECT_TRUE(text == L"a b");
  NBXWString right(L" a \u2029");
  right.trimRight();
  EXPECT_TRUE(right == L" a");
  EXPECT_TRUE(NBXWString().isBlank());
  EXPECT_TRUE(NBXWString(L" \r\n\u2000").isBlank());
  EXPECT_FALSE(NBXWString(L" x ").isBlank());
}

TEST(WStringTest, CaseConversion) {
  NBXWString text(L"aB\u00DF\u01C5\u00E9\u0436");
  EXPECT_TRUE(text.toUpperCase() == L"AB\u00DF\u01C5\u00C9\u0416");
  EXPECT_TRUE(text.toLowerCase() == L"ab\u00DF\u01C5\u00E9\u0436");
  // The conversions return new strings and leave this one alone.
  EXPECT_TRUE(text == L"aB\u00DF\u01C5\u00E9\u0436");
}

TEST(WStringTest, RightToLeft) {
  EXPECT_TRUE(NBXWString(L"ab\u05D0").containsRightToLeft());
  EXPECT_TRUE(NBXWString(L"\u0627").containsRightToLeft());
  // U+202E and U+202B are direction controls and not letters, but they count as right-to-left too.
  EXPECT_TRUE(NBXWString(L"x\u202Ey").containsRightToLeft());
  EXPECT_TRUE(NBXWString(L"\u202B").containsRightToLeft());
  EXPECT_FALSE(NBXWString(L"Latin").containsRightToLeft());
  EXPECT_FALSE(NBXWString().containsRightToLeft());
}

TEST(WStringTest, Concatenation) {
  EXPECT_TRUE(NBXWString(L"ab") + NBXWString(L"cd") == L"abcd");
  EXPECT_TRUE(NBXWString(L"ab") + L'c' == L"abc");
  NBXWString longText = ofLength(12);
  // Adding an empty string copies nothing: the result shares the buffer of the left side.
  EXPECT_EQ((longText + NBXWString()).getShareCount(), 2);
}

}  // namespace

namespace {

TEST(WStringTest, ConversionsByCharset) {
  NBXWString text(L"\u00E9\u0416");
  EXPECT_EQ(text.toUtf8String(), "\xC3\xA9\xD0\x96");
  // Narrow text keeps the e of the decomposed U+00E9 and drops its accent, and U+0416 has only its
  // transliteration. Latin-1 has a byte for U+00E9 and keeps it whole.
  EXPECT_EQ(text.toNarrowString(), "eZH");
  EXPECT_EQ(text.toLatin1String(), "\xE9ZH");
  EXPECT_TRUE(NBXWString(NBXString("\xC3\xA9\xD0\x96"), NBXCharset::kUtf8) == L"\u00E9\u0416");
  NBXWString assigned;
  // 0xE9 is no ASCII byte and is left out, not replaced by a substitute.
  assigned.assign(NBXString("a\xE9"), NBXCharset::kUsAscii);
  EXPECT_TRUE(assigned == L"a");
  assigned.assign(NBXString("\xE9"), NBXCharset::kIso8859_1);
  EXPECT_TRUE(assigned == L"\u00E9");
}

TEST(WStringTest, StreamUsesTheDefaultCharset) {
  NBXWString text(L"x\u00E9");
  std::ostringstream out;
  out << text;
  // The default charset depends on the machine, so the expected bytes come from toString and not
  // from a literal.
  EXPECT_EQ(out.str(), text.toString().c_str());
}

}  // namespace
