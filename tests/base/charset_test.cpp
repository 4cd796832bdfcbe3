/*
 * Tests conversion between bytes and UTF-16 text, the lookup of charset ids by code page and by
 * name, and the default charset behind the string classes. The helpers narrow and wide build a
 * converter from an id and copy its result with an explicit length, so embedded zeros take part in
 * the comparisons. Id 2 is UTF-8, 4 to 23 are single-byte tables, 24 and 25 decode UTF-16, and 3
 * is ASCII, which is also the answer for a code page or name that is not recognised. Tests that
 * replace the default run in the fixture CharsetDefaultTest.
 */
#include "base/charset.h"

#include "base/exception.h"
#include "base/string.h"
#include "base/wstring.h"

#include "tests/support/default_charset.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string narrow(uint32_t id, const std::wstring& text) {
  NBXString bytes = NBXCharset(id).toNarrow(NBXWString(text.c_str(), int32_t(text.size())));
  return std::string(bytes.c_str(), bytes.length());
}

std::wstring wide(uint32_t id, const std::string& bytes) {
  NBXWString text = NBXCharset(id).toWide(bytes.c_str(), int32_t(bytes.size()));
  return std::wstring(text.c_str(), text.length());
}

TEST(CharsetTest, DefaultFollowsTheAnsiCodePage) {
  EXPECT_EQ(NBXCharset::getDefault(), NBXCharset::forCodePage(GetACP()));
  NBXCharset charset(NBXCharset::kDefault);
  charset.toNarrow(NBXWString(L"a"));
  // Asked only after a conversion, when the id must be the real default and not the kDefault that
  // was passed in.
  EXPECT_EQ(charset.getId(), NBXCharset::getDefault());
}

// A table does not imply a code page mapping: 28600 gives 3, although the name ISO-8859-10 leads
// to table 13.
TEST(CharsetTest, CodePages) {
  struct Case {
    uint32_t codePage;
    uint32_t id;
  } cases[] = {
      {1250, 17}, {1251, 23}, {1252, 18}, {28591, 4}, {28599, 12}, {28600, 3},
      {28605, 3}, {65001, 2}, {1253, 3},  {932, 3},   {437, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXCharset::forCodePage(c.codePage), c.id) << c.codePage;
}

// Names match exactly, case included: UTF-8 gives 2, but utf-8 falls through to 3, as do cp1252
// and the empty name.
TEST(CharsetTest, Names) {
  struct Case {
    const char* name;
    uint32_t id;
  } cases[] = {
      {"UTF-8", 2},       {"utf-8", 3},       {"ASCII", 3},         {"ANSI_X3.4-1968", 4},
      {"ISO-8859-10", 13}, {"ISO8859-13", 14}, {"PCLATIN2", 20},     {"MACCE", 21},
      {"MACL2", 22},      {"windows-1251", 23}, {"UTF-16LE", 25},    {"", 3},
      {"cp1252", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXCharset::fromName(c.name), c.id) << c.name;
}

TEST_F(CharsetDefaultTest, Windows1252Default) {
  NBXCharset::setDefaultForTest(NBXCharset::kWindows1252);
  EXPECT_EQ(NBXWString(L"\u00E9").toString(), "\xE9");
  // toNarrowString reduces to ASCII even though the default charset has a byte for this letter.
  EXPECT_EQ(NBXWString(L"\u00E9").toNarrowString(), "e");
  EXPECT_TRUE(NBXWString(NBXString("\x80")) == L"\u20AC");
}

TEST_F(CharsetDefaultTest, OtherDefaults) {
  NBXCharset::setDefaultForTest(NBXCharset::kUtf8);
  EXPECT_EQ(NBXWString(L"\u00E9").toString(), "\xC3\xA9");
  NBXCharset::setDefaultForTest(NBXCharset::kUsAscii);
  EXPECT_EQ(NBXWString(L"\u00E9").toString(), "e");
  EXPECT_TRUE(NBXWString(NBXString("a\xE9")) == L"a");
}

// A byte in the table wins, so U+0416 is B6 in charset 8 but ZH in charset 4. Otherwise the
// replacement's parts go through the table again: U+01C4 splits into D and U+017D, which charset 5
// holds as AE and charset 4 splits once more into Z and a dropped caron. A unit with no
// replacement, such as the euro sign in charset 4, disappears.
TEST(CharsetTest, TableCharsetsReplaceWhatTheyCannotHold) {
  struct Case {
    uint32_t id;
    const wchar_t* text;
    const char* bytes;
  } cases[] = {
      {18, L"\u20AC", "\x80"},
      {16, L"\u20AC", "\xA4"},
      {4, L"\u20AC", ""},
      {4, L"\u0416", "ZH"},
      {4, L"\u0436", "zh"},
      {8, L"\u0416", "\xB6"},
      {4, L"\uFB01", "fi"},
      {5, L"\u01C4", "D\xAE"},   // DZ caron: D, then Z caron in ISO 8859-2
      {4, L"\u01C4", "DZ"},      // Z caron decomposes once more
      {21, L"a\tb", "ab"},       // MACCE has no controls
      {22, L"a\tb", "a\tb"},
  };
  for (const Case& c : cases) EXPECT_EQ(narrow(c.id, c.text), c.bytes) << c.id;
}

// Ids 1, 24 and 25 narrow like ASCII too. Replacement stops after one step, so parts that are
// still not ASCII are dropped.
TEST(CharsetTest, AsciiReplacesOneLevel) {
  struct Case {
    uint32_t id;
    const wchar_t* text;
    const char* bytes;
  } cases[] = {
      {3, L"\u0416", "ZH"},
      {3, L"\u0419", "J"},        // the transliteration wins over the decomposition
      {3, L"\u00E9", "e"},
      {3, L"\u01C4", "D"},        // Z caron is not decomposed again
      {1, L"\u00C0b", "Ab"},
      {24, L"\u00C0b", "Ab"},
      {25, L"\u20AC", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(narrow(c.id, c.text), c.bytes) << c.id;
}

TEST(CharsetTest, ZeroUnitsAreDroppedOutsideUtf8) {
  // The length is given because the text would otherwise end at its zero.
  std::wstring withZero(L"a\0b", 3);
  EXPECT_EQ(narrow(4, withZero), "ab");
  EXPECT_EQ(narrow(3, withZero), "ab");
  EXPECT_EQ(narrow(2, withZero), std::string("a\0b", 3));
}

TEST(CharsetTest, Utf8Encoding) {
  // Five units become 1 + 2 + 3 + 1 + 1 = 8 bytes, the zero included.
  EXPECT_EQ(narrow(2, std::wstring(L"A\u00E9\u20AC\0z", 5)), std::string("A\xC3\xA9\xE2\x82\xAC\0z", 8));
  EXPECT_EQ(narrow(2, std::wstring(1, wchar_t(0xD800))), "\xED\xA0\x80");
  // Each surrogate is encoded by itself as three bytes: D83D gives ED A0 BD and DE00 gives ED B8
  // 80. The decoder accepts this form as well as the four-byte one.
  EXPECT_EQ(narrow(2, L"\U0001F600"), "\xED\xA0\xBD\xED\xB8\x80");
}

// Literals are split after some escapes because a hex escape would swallow a following A, b or c
// as another digit. Only a leading byte order mark is removed. In the broken four-byte case F0 is
// skipped, then 9F and 98 fall away as stray continuation bytes, and A survives.
TEST(CharsetTest, Utf8Decoding) {
  struct Case {
    const char* bytes;
    const wchar_t* text;
  } cases[] = {
      {"\xEF\xBB\xBF" "A", L"A"},
      {"A\xEF\xBB\xBF", L"A\uFEFF"},
      {"\xC3\xA9", L"\u00E9"},
      {"\xC3" "A", L""},                      // the A belongs to the broken pair
      {"\xE2\x82", L""},                      // unfinished at the end
      {"\x80" "a\xBF", L"a"},                 // stray continuation bytes
      {"\xC0\xAF", L"/"},                     // overlong forms are taken
      {"\xED\xA0\xBD\xED\xB8\x80", L"\U0001F600"},
      {"\xF0\x9F\x98\x80", L"\U0001F600"},    // four bytes: a surrogate pair
      {"\xF0\x9F\x98" "A", L"A"},             // a broken four-byte lead is skipped alone
      {"\xF4\x90\x80\x80" "b", L"b"},         // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80" "c", L"c"},
  };
  for (const Case& c : cases) EXPECT_EQ(wide(2, c.bytes), c.text) << c.bytes;
}

TEST(CharsetTest, Utf16Decoding) {
  // Id 25 is little-endian and 24 big-endian. The odd fifth byte has no partner and is dropped.
  EXPECT_EQ(wide(25, std::string("\xFF\xFE" "A\0B", 5)), L"A");
  EXPECT_EQ(wide(24, std::string("\xFE\xFF\0A\xFE\xFF", 6)), L"A\uFEFF");
  EXPECT_EQ(wide(24, std::string("\x20\xAC", 2)), L"\u20AC");
}

TEST(CharsetTest, TableAndAsciiDecoding) {
  EXPECT_EQ(wide(18, "a\x80\x81"), L"a\u20AC");   // 0x81 has no character
  EXPECT_EQ(wide(23, "\xC6"), L"\u0416");
  EXPECT_EQ(wide(21, "\x80"), wide(22, "\x80"));
  EXPECT_EQ(wide(3, "a\xE9z"), L"az");
  EXPECT_EQ(wide(4, std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
  EXPECT_THROW(NBXCharset(4).toWide("a", -1), NBXIllegalArgumentException);
}

TEST(CharsetTest, EverySingleByteCharsetRoundTrips) {
  for (uint32_t id = 4; id <= 23; ++id) {
    // Byte 0 is left out because encoding drops zero units.
    for (int byte = 1; byte < 256; ++byte) {
      std::string one(1, static_cast<char>(byte));
      std::wstring unit = wide(id, one);
      if (unit.empty()) continue;
      // MACCE drops controls when encoding, so these bytes cannot come back.
      if (id == NBXCharset::kMacCe && (byte < 0x20 || byte == 0x7F)) continue;
      EXPECT_EQ(narrow(id, unit), one) << id << " " << byte;
    }
  }
}

}  // namespace
