/*
 * Runs the narrow and the wide tokenizer over short texts and compares the tokens found with and
 * without empty ones. The helper functions copy tokens into standard strings, so that gtest can
 * compare and print them. The table test iterates whole texts in both modes; the other tests ask a
 * tokenizer directly for single tokens, counts, iterator steps and delimiter positions.
 */
#include "base/string_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> tokens(const char* text, const char* delimiters, bool skipEmpty) {
  std::vector<std::string> result;
  // Both arguments are temporaries that are gone before the loop starts, so this relies on the
  // tokenizer holding its own text and its own delimiters.
  NBXStringTokenizer tokenizer(NBXString(text), NBXString(delimiters), skipEmpty);
  for (NBXString token : tokenizer) result.push_back(token.c_str());
  return result;
}

std::wstring units(const NBXWString& text) { return std::wstring(text.c_str(), text.length()); }

using Tokens = std::vector<std::string>;

TEST(StringTokenizerTest, Splits) {
  struct Case {
    const char* text;
    const char* delimiters;
    // A delimiter closes the token before it, and the end of the text adds a token only if
    // something follows the last delimiter. So "a,," gives "a" and "" but no third token, and ","
    // gives a single empty one. Delimiters are single characters: with ", " the text "a, b" has an
    // empty token between comma and space.
    Tokens withEmpty;
    Tokens skippingEmpty;
  } cases[] = {
      {"a,,b", ",", {"a", "", "b"}, {"a", "b"}},
      {",a", ",", {"", "a"}, {"a"}},
      {"a,", ",", {"a"}, {"a"}},
      {"a, b", ", ", {"a", "", "b"}, {"a", "b"}},
      {",", ",", {""}, {}},
      {"a,,", ",", {"a", ""}, {"a"}},
      {"", ",", {}, {}},
      {"abc", ",", {"abc"}, {"abc"}},
      {"abc", "", {"abc"}, {"abc"}},
      {" x  y ", " \t", {"", "x", "", "y"}, {"x", "y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokens(c.text, c.delimiters, false), c.withEmpty) << c.text;
    EXPECT_EQ(tokens(c.text, c.delimiters, true), c.skippingEmpty) << c.text;
  }
}

TEST(StringTokenizerTest, GetTokenAndCountTokens) {
  NBXStringTokenizer hosts(NBXString("host1,host2,host3"), NBXString(","), false);
  EXPECT_EQ(hosts.getToken(0), "host1");
  EXPECT_EQ(hosts.getToken(2), "host3");
  // An index out of range gives the same result as an empty token, so a caller needs countTokens
  // to tell them apart.
  EXPECT_EQ(hosts.getToken(3), "");
  EXPECT_EQ(hosts.getToken(-1), "");
  EXPECT_EQ(hosts.countTokens(), 3);
  EXPECT_EQ(NBXStringTokenizer(NBXString(""), NBXString(","), false).countTokens(), 0);
  EXPECT_EQ(NBXStringTokenizer(NBXString("a,b"), NBXString(","), false).countTokens(), 2);
}

TEST(StringTokenizerTest, IteratorsStepAndCompare) {
  NBXStringTokenizer tokenizer(NBXString("a;b"), NBXString(";"), false);
  NBXStringTokenizer::iterator it = tokenizer.begin();
  EXPECT_EQ(*it++, "a");
  EXPECT_EQ(*it, "b");
  EXPECT_TRUE(it != tokenizer.begin());
  EXPECT_TRUE(++it == tokenizer.end());
  EXPECT_TRUE(++it == tokenizer.end());  // stepping past the end stays there
}

TEST(StringTokenizerTest, IsDelimiter) {
  // isDelimiter takes a position in the text, not a character: 1 is the comma, 3 the space and 5
  // the last byte.
  NBXStringTokenizer tokenizer(NBXString("a,b c\xe9"), NBXString(", \xe9"), false);
  EXPECT_FALSE(tokenizer.isDelimiter(0));
  EXPECT_TRUE(tokenizer.isDelimiter(1));
  EXPECT_TRUE(tokenizer.isDelimiter(3));
  EXPECT_TRUE(tokenizer.isDelimiter(5));  // bytes compare as they are
}

TEST(StringTokenizerTest, KeepsItsOwnCopyOfTheText) {
  NBXString text("x,y");
  NBXStringTokenizer tokenizer(text, NBXString(","), false);
  // The append comes after construction; a tokenizer that still looked at this string would count
  // 3.
  text.append(",z");
  EXPECT_EQ(tokenizer.countTokens(), 2);
}

TEST(StringTokenizerTest, WideTextsSplitAtUnits) {
  NBXWStringTokenizer tokenizer(NBXWString(L"\u00e9\u3000b\u3000\u3000c"), NBXWString(L"\u3000"), true);
  EXPECT_EQ(tokenizer.countTokens(), 3);
  EXPECT_EQ(units(tokenizer.getToken(0)), L"\u00e9");
  EXPECT_EQ(units(tokenizer.getToken(2)), L"c");
  NBXWStringTokenizer withEmpty(NBXWString(L"a\u0100\u0100b"), NBXWString(L"\u0100"), false);
  EXPECT_EQ(withEmpty.countTokens(), 3);
  EXPECT_EQ(units(withEmpty.getToken(1)), L"");
  // A unit is no delimiter because its low byte matches one.
  NBXWStringTokenizer lowByte(NBXWString(L"a\u012cb"), NBXWString(L","), false);
  // U+012C has the low byte 0x2C, which is the comma. A comparison cut down to eight bits would
  // split here and count 2.
  EXPECT_EQ(lowByte.countTokens(), 1);
}

}  // namespace
