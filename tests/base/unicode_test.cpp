/*
 * Checks the lookups for single UTF-16 units against sample values from Unicode 3.0: category,
 * digit value, direction, mirroring, case, decomposition and transliteration. Each test walks a
 * table of units and expected results and names the unit in hex when one fails. Large uniform
 * blocks are looked up through one representative unit, so their first and last units and the
 * neighbours just outside get cases of their own. One test goes below the public calls and reads
 * the decomposition records directly.
 */
#include "base/unicode.h"
#include "base/unicode_data.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::string hex(wchar_t unit) {
  // "U+", four digits and the terminator take seven bytes, as long as wchar_t has 16 bits as on
  // Windows.
  char text[8];
  snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unit));
  return text;
}

TEST(UnicodeTest, Category) {
  struct Case {
    wchar_t unit;
    // These are the raw category numbers, compared as int, so renumbering the categories breaks
    // this table. Units just past a block, such as U+4DB6, U+9FA6 and U+D7A4, must give 0 and not
    // the value of the block before them.
    int category;
  } cases[] = {
      {0x0041, 15}, {0x0061, 16}, {0x0030, 4}, {0x0020, 7}, {0x0000, 10},
      {0x0378, 0},                               // unassigned
      {0x01C5, 17}, {0x02B0, 18}, {0x0300, 1}, {0x20DD, 3}, {0x2028, 8}, {0x2029, 9},
      {0x200E, 11}, {0x2160, 5}, {0x00B2, 6}, {0x005F, 20}, {0x2010, 21},
      {0x00AB, 24}, {0x00BB, 25}, {0x20AC, 28}, {0x005E, 29}, {0x00A9, 30},
      {0x06DD, 3}, {0x180B, 11}, {0x00AD, 21},   // as 3.0 has them; later versions differ
      {0x3400, 19}, {0x4DB5, 19}, {0x4DB6, 0},   // through the block representative
      {0x4E00, 19}, {0x4E2D, 19}, {0x9FA5, 19}, {0x9FA6, 0},
      {0xAC00, 19}, {0xBBBB, 19}, {0xD7A3, 19}, {0xD7A4, 0},
      {0xD800, 12}, {0xDB7F, 12}, {0xDC00, 12}, {0xDFFF, 12},
      {0xE000, 13}, {0xF8FF, 13}, {0xF900, 19},
      {0xDB80, 12}, {0xDB81, 0}, {0xDBFE, 0}, {0xDBFF, 12},  // not represented
      {0xFFFD, 30}, {0xFFFF, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(int(NBXUnicode::category(c.unit)), c.category) << hex(c.unit);
}

TEST(UnicodeTest, BlockRepresentative) {
  struct Case {
    wchar_t unit;
    // The representative is the first unit of the block, and a unit outside the blocks stands for
    // itself. U+4DB5 leads to U+3400, while U+4DB6 comes back unchanged. The block from U+D800
    // ends at U+DB7F, so U+DB80 to U+DBFF are looked up as themselves.
    wchar_t representative;
  } cases[] = {
      {0x33FF, 0x33FF}, {0x3400, 0x3400}, {0x4DB5, 0x3400}, {0x4DB6, 0x4DB6},
      {0x4E2D, 0x4E00}, {0x9FA5, 0x4E00}, {0xAC01, 0xAC00}, {0xD7A3, 0xAC00},
      {0xDB7F, 0xD800}, {0xDB80, 0xDB80}, {0xDB81, 0xDB81}, {0xDBFF, 0xDBFF},
      {0xDFFF, 0xDC00}, {0xF8FF, 0xE000}, {0xF900, 0xF900}, {0x0041, 0x0041},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NBXUnicode::blockRepresentative(c.unit), c.representative) << hex(c.unit);
  }
}

TEST(UnicodeTest, DigitValue) {
  struct Case {
    wchar_t unit;
    // The value is -1 for a unit that is no single digit. Circled nine, U+2468, gives 9, but the
    // next unit, circled ten, gives -1. The Roman numeral U+2160 has none either, although
    // isNumeric accepts it.
    int value;
  } cases[] = {
      {0x0030, 0}, {0x0039, 9}, {0x0660, 0}, {0x0669, 9}, {0x00B2, 2}, {0x2070, 0},
      {0x2460, 1}, {0x2468, 9}, {0x2469, -1}, {0x2160, -1}, {0x0041, -1}, {0x4E00, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NBXUnicode::digitValue(c.unit), c.value) << hex(c.unit);
}

TEST(UnicodeTest, BidiClass) {
  struct Case {
    wchar_t unit;
    // 0 does not mean unassigned: the exclamation mark shares it with U+0378 and U+DB81. U+E123
    // has its class through the representative U+E000.
    int bidiClass;
  } cases[] = {
      {0x05D0, 2}, {0x0627, 6}, {0x0021, 0}, {0x0041, 1}, {0x0030, 3}, {0x002F, 4},
      {0x002B, 5},  // as 3.0 has it; later versions differ
      {0x0024, 5}, {0x0660, 7}, {0x002C, 8}, {0x000A, 9}, {0x0000, 10}, {0x0009, 11},
      {0x0020, 12}, {0x0300, 13},
      {0x202A, 16}, {0x202B, 17}, {0x202C, 18}, {0x202D, 14}, {0x202E, 15},
      {0x2029, 9}, {0x202F, 12}, {0x0378, 0},
      {0x4E2D, 1}, {0xDB81, 0}, {0xDB80, 1}, {0xE123, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(int(NBXUnicode::bidiClass(c.unit)), c.bidiClass) << hex(c.unit);
}

TEST(UnicodeTest, Mirrored) {
  struct Case {
    wchar_t unit;
    // The plain parenthesis U+0028 is mirrored and its full-width form U+FF08 is not, so the
    // answer has to come from the unit itself and not from its decomposition.
    bool mirrored;
  } cases[] = {
      {0x00AB, true}, {0x0028, true}, {0x0029, true}, {0x2208, true}, {0x0041, false},
      {0x0021, false}, {0xFF08, false},  // fullwidth forms became mirrored after 3.0
  };
  for (const Case& c : cases) EXPECT_EQ(NBXUnicode::isMirrored(c.unit), c.mirrored) << hex(c.unit);
}

TEST(UnicodeTest, Predicates) {
  using Predicate = bool (*)(wchar_t);
  struct Case {
    // Printed on failure, because a function pointer would not say which predicate was wrong.
    const char* name;
    Predicate predicate;
    std::wstring_view yes;
    std::wstring_view no;
  } cases[] = {
      {"isDigit", NBXUnicode::isDigit, L"09\u0660", L"\u00B2\u2160A"},
      {"isNumeric", NBXUnicode::isNumeric, L"0\u2160\u00B2", L"A\u0300!"},
      {"isLetter", NBXUnicode::isLetter, L"Aa\u01C5\u02B0\u05D0\u4E2D\uAC01", L"0 \u0300_"},
      {"isMark", NBXUnicode::isMark, L"\u0300\u0903\u20DD", L"A\u00B4"},
      {"isPunctuation", NBXUnicode::isPunctuation, L"_-([)]\u00AB\u00BB!", L"+$^A"},
      {"isWhiteSpace", NBXUnicode::isWhiteSpace, L"\t\n\v\f\r \u00A0\u200B\u2028\u2029",  // U+200B is Zs in 3.0
       std::wstring_view(L"\u0008\u000E\u001F\u0085A\0", 6)},
      {"isNotControl", NBXUnicode::isNotControl, L"A \u0378\u00AD\xDB81", L"\u0007\u007F\u0085"},
  };
  for (const Case& c : cases) {
    for (wchar_t unit : c.yes) EXPECT_TRUE(c.predicate(unit)) << c.name << " " << hex(unit);
    for (wchar_t unit : c.no) EXPECT_FALSE(c.predicate(unit)) << c.name << " " << hex(unit);
  }
}

TEST(UnicodeTest, CaseMapping) {
  // Each mapping goes from one unit to one unit, and the two directions need not undo each other:
  // U+0131 rises to the plain capital I, which lowers to the dotted i. A unit without a mapping
  // comes back unchanged.
  struct Case {
    wchar_t unit;
    wchar_t lower;
    wchar_t upper;
  } cases[] = {
      {0x0041, 0x0061, 0x0041}, {0x0061, 0x0061, 0x0041},
      {0x0131, 0x0131, 0x0049},  // dotless i
      {0x0130, 0x0069, 0x0130},  // capital I with dot
      {0x01C5, 0x01C5, 0x01C5},  // title case is neither
      {0x01C4, 0x01C6, 0x01C4}, {0x03C2, 0x03C2, 0x03A3}, {0x0436, 0x0436, 0x0416},
      {0x00DF, 0x00DF, 0x00DF},  // no simple capital
      {0x0180, 0x0180, 0x0180},  // its capital came after 3.0
      {0x2160, 0x2160, 0x2160},  // a mapping, but not a letter
      {0x24B6, 0x24B6, 0x24B6}, {0x0030, 0x0030, 0x0030}, {0xFF21, 0xFF41, 0xFF21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NBXUnicode::toLowerCase(c.unit), c.lower) << hex(c.unit);
    EXPECT_EQ(NBXUnicode::toUpperCase(c.unit), c.upper) << hex(c.unit);
  }
}

TEST(UnicodeTest, Decomposition) {
  struct Case {
    wchar_t unit;
    std::wstring_view decomposition;
  } cases[] = {
      {0x00C0, L"A\u0300"},
      {0x00BD, L"1\u20442"},
      {0xFB01, L"fi"},
      {0x00E9, L"e\u0301"},
      {0x01D5, L"\u00DC\u0304"},  // one level only
      {0x2460, L"1"},
      {0xF951, L"\u96FB"},  // as 3.0 has it; corrected to U+964B in 3.2
      {0x0416, L""}, {0x0041, L""}, {0xAC00, L""}, {0x0378, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NBXUnicode::decomposition(c.unit), c.decomposition) << hex(c.unit);
  }
}

TEST(UnicodeTest, DecompositionRecords) {
  struct Case {
    wchar_t unit;
    int tag;
  } cases[] = {
      {0x00C0, 1}, {0x2102, 2}, {0x00A0, 3}, {0xFB54, 4}, {0xFB55, 5}, {0xFB53, 6},
      {0xFB52, 7}, {0x2460, 8}, {0x00B2, 9}, {0x2080, 10}, {0xFE31, 11}, {0xFF21, 12},
      {0xFF61, 13}, {0xFE50, 14}, {0x3300, 15}, {0xFB01, 16}, {0x00BD, 17},
  };
  EXPECT_EQ(NBXUnicodeData::kDecompositions[0], 0);
  for (const Case& c : cases) {
    // The lookup gives the place where the unit's record starts in the shared array. Index 0 is no
    // valid answer for these units, as each has a decomposition.
    uint16_t index = NBXUnicodeData::lookup(NBXUnicodeData::kDecompositionIndex, c.unit);
    const wchar_t* record = &NBXUnicodeData::kDecompositions[index];
    ASSERT_NE(index, 0) << hex(c.unit);
    EXPECT_EQ(record[NBXUnicodeData::kRecordTag], c.tag) << hex(c.unit);
    // The record repeats its own unit, which catches an index that leads to a neighbour's record.
    EXPECT_EQ(record[NBXUnicodeData::kRecordCharacter], c.unit) << hex(c.unit);
  }
}

TEST(UnicodeTest, Transliteration) {
  struct Case {
    wchar_t unit;
    // Small and capital letters share one upper-case spelling: U+0416 and U+0436 both give "ZH".
    // Lowering it for small letters is left to NBXUnicode::transliterate. Units without a
    // spelling, Latin letters among them, give an empty view.
    std::wstring_view spelling;
  } cases[] = {
      {0x0410, L"A"}, {0x0416, L"ZH"}, {0x0436, L"ZH"}, {0x0425, L"X"}, {0x0429, L"SHH"},
      {0x042A, L"\""}, {0x042B, L"Y'"}, {0x044C, L"'"}, {0x042F, L"JA"},
      {0x0401, L"YO"}, {0x0451, L"YO"}, {0x0406, L"I"}, {0x0456, L"I"},
      {0x0404, L""}, {0x0454, L""}, {0x0460, L""}, {0x0041, L""}, {0x00C0, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NBXUnicode::transliteration(c.unit), c.spelling) << hex(c.unit);
  }
}

}  // namespace
