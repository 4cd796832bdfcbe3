/*
 * Checks the two calls that build a new string for one unit: transliterate, which lowers the
 * spelling for small letters, and decompose, which falls back to that spelling when a unit has no
 * decomposition.
 */
#include "base/unicode.h"

#include "base/wstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring decompose(wchar_t unit) {
  NBXWString text = NBXUnicode::decompose(unit);
  return std::wstring(text.c_str(), text.length());
}

std::wstring transliterate(wchar_t unit) {
  NBXWString text = NBXUnicode::transliterate(unit);
  return std::wstring(text.c_str(), text.length());
}

TEST(UnicodeTextTest, Decompose) {
  EXPECT_EQ(decompose(0x00C0), L"A\u0300");
  EXPECT_EQ(decompose(0x00BD), L"1\u20442");
  EXPECT_EQ(decompose(0x0416), L"ZH");   // no decomposition: the transliteration
  EXPECT_EQ(decompose(0x0436), L"zh");
  EXPECT_EQ(decompose(0x01C4), L"D\u017D");  // one level only
  // A unit with neither form gives an empty string and not itself, so the caller has to supply the
  // unit.
  EXPECT_EQ(decompose(0x0041), L"");
}

TEST(UnicodeTextTest, Transliterate) {
  struct Case {
    wchar_t unit;
    const wchar_t* spelling;
  } cases[] = {
      {0x0436, L"zh"}, {0x0416, L"ZH"}, {0x0451, L"yo"}, {0x0401, L"YO"}, {0x0429, L"SHH"},
      {0x042B, L"Y'"}, {0x044A, L"\""}, {0x0404, L""},   {0x0041, L""},   {0x0000, L""},
  };
  // U+044A spells as a quotation mark, which lowering leaves as it is.
  for (const Case& c : cases) EXPECT_EQ(transliterate(c.unit), c.spelling) << int(c.unit);
}

}  // namespace
