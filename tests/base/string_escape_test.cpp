/*
 * Covers the escaped forms of the 8-bit and the wide string. The 8-bit string writes itself
 * between double quotes to a stream, reads that form back, and can resolve escapes in place by
 * slightly different rules. The wide string escapes and unescapes its text and reads the quoted
 * form through the default charset. The helpers convert by length and not up to the first NUL, so
 * embedded NULs take part in the comparisons.
 */
#include "base/string.h"
#include "base/wstring.h"
#include "system/log/err_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string quoted(const NBXString& text) {
  std::ostringstream out;
  text.writeQuoted(out);
  return out.str();
}

// The text parameter lets a caller start with old content, to show that reading replaces it.
NBXString readQuoted(const std::string& input, NBXString text = NBXString()) {
  std::istringstream in(input);
  text.readQuoted(in);
  return text;
}

std::wstring units(const NBXWString& text) { return std::wstring(text.c_str(), text.length()); }

std::string bytes(const NBXString& text) { return std::string(text.c_str(), text.length()); }

TEST(StringEscapeTest, WriteQuoted) {
  EXPECT_EQ(quoted(NBXString("\t\"\x01", 3)), "\"\\t\\\"\\x01\"");
  EXPECT_EQ(quoted(NBXString("\0\b\n\r\\", 5)), "\"\\0\\b\\n\\r\\\\\"");
  // A form feed is written as a hexadecimal escape, though the reader accepts the short form too.
  EXPECT_EQ(quoted(NBXString("\f\x1f", 2)), "\"\\x0c\\x1f\"");
  EXPECT_EQ(quoted(NBXString("a\x7f\x80\xff")), "\"a\x7f\x80\xff\"");  // as they are
  EXPECT_EQ(quoted(NBXString()), "\"\"");
}

TEST(StringEscapeTest, QuotedFormGivesEveryByteBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // The length is passed because the text starts with a NUL.
  NBXString text(all.data(), static_cast<int32_t>(all.size()));
  EXPECT_EQ(bytes(readQuoted(quoted(text))), all);
}

TEST(StringEscapeTest, ReadQuotedSkipsToTheQuoteAndResolvesEscapes) {
  // Everything before the first quote is skipped. The input holds a backslash and an n, which
  // become one line feed.
  EXPECT_EQ(readQuoted("ab\"c\\nd\""), "c\nd");
  EXPECT_EQ(bytes(readQuoted("\"\\\"\\0\\\\\\b\\f\\r\\t\"")), std::string("\"\0\\\b\f\r\t", 7));
  EXPECT_EQ(readQuoted("\"\\q\\x\""), "qx");  // other escapes lose the backslash
  EXPECT_EQ(readQuoted("\"a\rb\""), "a\rb");
  EXPECT_EQ(readQuoted("\"\"", NBXString("old")), "");
}

TEST(StringEscapeTest, ReadQuotedTakesHexEscapesOfTwoDigits) {
  EXPECT_EQ(readQuoted("\"\\x41\\x0C\""), "A\f");
  // Without two hexadecimal digits the x and what follows are taken as they are.
  EXPECT_EQ(readQuoted("\"\\xyz\""), "xyz");
  EXPECT_EQ(readQuoted("\"\\x4g\""), "x4g");
  EXPECT_EQ(readQuoted("\"\\x4\""), "x4");
  // The failed hexadecimal escape must not swallow the next backslash, which starts an escape of
  // its own.
  EXPECT_EQ(readQuoted("\"\\x4\\n\""), "x4\n");
}

TEST(StringEscapeTest, ReadQuotedStopsAtALineFeedAndWarns) {
  std::ostringstream log;
  NBXErrLog module(&log);
  std::istringstream in("ab\"c\nd\"");
  NBXString text;
  text.readQuoted(in);
  EXPECT_EQ(text, "c");
  EXPECT_EQ(log.str().rfind("WARN:", 0), 0u) << log.str();
  EXPECT_NE(log.str().find("New line in a string (c) is not accepted!"), std::string::npos)
      << log.str();
  // The line feed itself has been taken from the stream, so the next line read starts at the d.
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "d\"");
}

TEST(StringEscapeTest, ReadQuotedLeavesTheStringAtTheEndOfTheStream) {
  // None of these inputs has a closing quote; the last even ends within an escape. The text is
  // replaced only once the closing quote or a line feed is reached.
  for (const char* input : {"", "no quote", "\"abc", "\"abc\\"}) {
    std::istringstream in(input);
    NBXString text("unchanged");
    EXPECT_TRUE(&text.readQuoted(in) == &in);
    EXPECT_EQ(text, "unchanged") << input;
  }
}

TEST(StringEscapeTest, WideReadQuotedConvertsFromTheDefaultCharset) {
  std::istringstream in("x \"caf\xe9\\t\" rest");
  NBXWString text;
  text.readQuoted(in);
  EXPECT_EQ(units(text), units(NBXWString(NBXString("caf\xe9\t"))));
  std::istringstream cut("\"caf");
  text.readQuoted(cut);
  EXPECT_EQ(units(text), units(NBXWString(NBXString("caf\xe9\t"))));  // unchanged
}

// Unlike readQuoted, this keeps the backslash of an unknown escape, and the escaped quote counts
// as unknown here. A lone backslash at the end is dropped.
TEST(StringEscapeTest, Unescape) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"a\\qb", "a\\qb"},
      {"ab\\", "ab"},
      {"\\n\\t\\r\\b\\f\\\\", "\n\t\r\b\f\\"},
      {std::string("x\\0y"), std::string("x\0y", 3)},
      {"\\\"", "\\\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    NBXString text(c.text.data(), static_cast<int32_t>(c.text.size()));
    text.unescape();
    EXPECT_EQ(bytes(text), c.expected) << c.text;
  }
}

TEST(StringEscapeTest, UnescapeDetachesFromCopies) {
  NBXString original("a long text \\n with an escape");
  NBXString copy = original;
  // The text is too long to be inline, so both strings share one buffer, and the change in place
  // needs a buffer of its own first.
  copy.unescape();
  EXPECT_EQ(copy, "a long text \n with an escape");
  EXPECT_EQ(original, "a long text \\n with an escape");
}

// The flag matters only for U+00E9 and U+20AC here. U+0085 is escaped either way, while U+0080 and
// U+007F are left alone either way.
TEST(StringEscapeTest, WideEscape) {
  struct Case {
    const wchar_t* text;
    const wchar_t* withFlag;
    const wchar_t* withoutFlag;
  } cases[] = {
      {L"\u00e9", L"\\u00e9", L"\u00e9"},
      {L"\u0085", L"\\x85", L"\\x85"},
      {L"\u0080", L"\u0080", L"\u0080"},
      {L"\u20ac", L"\\u20ac", L"\u20ac"},
      {L"\n\r\f\t\b", L"\\n\\r\\f\\t\\b", L"\\n\\r\\f\\t\\b"},
      {L"\x01\x1f\x7f", L"\\x01\\x1f\x7f", L"\\x01\\x1f\x7f"},
      {L"a\"b", L"a\"b", L"a\"b"},
      {L"a\\n", L"a\\\\n", L"a\\\\n"},  // a backslash is escaped too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(units(NBXWString(c.text).escape(true)), c.withFlag);
    EXPECT_EQ(units(NBXWString(c.text).escape(false)), c.withoutFlag);
  }
  EXPECT_EQ(units(NBXWString(L"\0", 1).escape(false)), L"\\0");
}

TEST(StringEscapeTest, WideUnescape) {
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"\\u00e9x", L"\u00e9x"},
      {L"\\x41", L"A"},
      {L"\\x00", L""},
      {L"\\u0000a", L"a"},
      {L"\\0", L""},
      {L"\\q", L"\\q"},
      {L"\\\u0162", L"\\\u0162"},  // not a b, whatever its low byte
      {L"\\xg1", L"\x01"},         // a non-digit counts as 0
      {L"\\u20AC", L"\u20ac"},
      {L"\\n\\r\\f\\t\\b\\\\", L"\n\r\f\t\b\\"},
      {L"ab\\u00e", L"ab"},        // cut off by the end
      {L"ab\\", L"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(units(NBXWString(c.text).unescape()), c.expected);
}

TEST(StringEscapeTest, WideEscapeAndUnescapeGiveTheTextBack) {
  // The path has a backslash before an n and a t. Had escape left those as they are, unescape
  // would turn them into a line feed and a tab.
  NBXWString text(L"C:\\new\\table\t\u00e9\u0085\u20ac\x01\"");
  EXPECT_EQ(units(text.escape(true).unescape()), units(text));
  EXPECT_EQ(units(text.escape(false).unescape()), units(text));
}

}  // namespace
