/*
 * Answers questions about single UTF-16 units from the tables of NBXUnicodeData. Category and bidi
 * lookups first replace the unit by the representative of its block, while digit value, case and
 * decomposition are looked up with the unit itself. The letter, mark and similar tests are ranges
 * over category(), and transliteration() applies toUpperCase() before searching its own table.
 */
#include "base/unicode.h"

#include "base/unicode_data.h"

namespace {

struct Block {
  wchar_t first;
  wchar_t last;
};

// Ranges whose units all share the properties of the first one. U+DB80 to
// U+DBFF is listed as a range too, but only its two ends have entries.
constexpr Block kRepresentedBlocks[] = {
    {0x3400, 0x4DB5}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
    {0xD800, 0xDB7F}, {0xDC00, 0xDFFF}, {0xE000, 0xF8FF},
};

// The explicit embedding and override controls, whose classes do not fit
// the table's four bits and are given by their code instead.
constexpr wchar_t kFirstEmbeddingControl = 0x202A;
// Indexed by the distance from U+202A, so the order must follow the code points: U+202C has index
// 2 and gives kBidiPDF.
constexpr NBXUnicode::BidiClass kEmbeddingControlClasses[] = {
    NBXUnicode::kBidiLRE, NBXUnicode::kBidiRLE, NBXUnicode::kBidiPDF,
    NBXUnicode::kBidiLRO, NBXUnicode::kBidiRLO,
};
constexpr wchar_t kEmbeddingControlCount =
    sizeof(kEmbeddingControlClasses) / sizeof(kEmbeddingControlClasses[0]);

// Records of {Cyrillic capital, n, n Latin units}, ended by 0.
constexpr wchar_t kTransliterations[] = {
    0x0410, 1, L'A',
    0x0411, 1, L'B',
    0x0412, 1, L'V',
    0x0413, 1, L'G',
    0x0414, 1, L'D',
    0x0415, 1, L'E',
    0x0416, 2, L'Z', L'H',
    0x0417, 1, L'Z',
    0x0418, 1, L'I',
    0x0419, 1, L'J',
    0x041A, 1, L'K',
    0x041B, 1, L'L',
    0x041C, 1, L'M',
    0x041D, 1, L'N',
    0x041E, 1, L'O',
    0x041F, 1, L'P',
    0x0420, 1, L'R',
    0x0421, 1, L'S',
    0x0422, 1, L'T',
    0x0423, 1, L'U',
    0x0424, 1, L'F',
    0x0425, 1, L'X',
    0x0426, 2, L'C', L'Z',
    0x0427, 2, L'C', L'H',
    0x0428, 2, L'S', L'H',
    0x0429, 3, L'S', L'H', L'H',
    0x042A, 1, L'"',
    0x042B, 2, L'Y', L'\'',
    0x042C, 1, L'\'',
    0x042D, 1, L'E',
    0x042E, 2, L'J', L'U',
    0x042F, 2, L'J', L'A',
    0x0401, 2, L'Y', L'O',
    0x0406, 1, L'I',
    0,
};
constexpr wchar_t kFirstCyrillic = 0x0400;
constexpr wchar_t kLastTransliterated = 0x045F;

uint8_t bidiEntry(wchar_t unit) {
  return NBXUnicodeData::lookup(NBXUnicodeData::kBidi, NBXUnicode::blockRepresentative(unit));
}

// Relies on the numeric order of the Category enumerators: whatever lies between first and last
// matches, so reordering them changes the callers' answers.
bool inCategories(wchar_t unit, NBXUnicode::Category first, NBXUnicode::Category last) {
  NBXUnicode::Category category = NBXUnicode::category(unit);
  return category >= first && category <= last;
}

wchar_t otherCaseFor(wchar_t unit, NBXUnicode::Category from) {
  wchar_t other = NBXUnicodeData::lookup(NBXUnicodeData::kOtherCase, unit);
  // One table serves both directions, so the category decides which applies: toLowerCase(L'a')
  // finds a counterpart, but 'a' is not kLu and stays as it is. An entry of 0 means no
  // counterpart.
  return other != 0 && NBXUnicode::category(unit) == from ? other : unit;
}

}  // namespace

NBXUnicode::Category NBXUnicode::category(wchar_t unit) {
  return static_cast<Category>(
      NBXUnicodeData::lookup(NBXUnicodeData::kCategory, blockRepresentative(unit)));
}

// Both ends of a block are inclusive: U+4E8C gives U+4E00, and a unit outside the blocks gives
// itself.
wchar_t NBXUnicode::blockRepresentative(wchar_t unit) {
  for (const Block& block : kRepresentedBlocks) {
    if (unit >= block.first && unit <= block.last) return block.first;
  }
  return unit;
}

int NBXUnicode::digitValue(wchar_t unit) {
  return NBXUnicodeData::lookup(NBXUnicodeData::kDigitValue, unit);
}

NBXUnicode::BidiClass NBXUnicode::bidiClass(wchar_t unit) {
  uint8_t stored = bidiEntry(unit) & NBXUnicodeData::kBidiClassMask;
  // A stored kBidiON can also stand for an embedding control, so only then is the unit's code
  // examined.
  if (stored != kBidiON) return static_cast<BidiClass>(stored);
  bool isEmbeddingControl =
      unit >= kFirstEmbeddingControl && unit < kFirstEmbeddingControl + kEmbeddingControlCount;
  return isEmbeddingControl ? kEmbeddingControlClasses[unit - kFirstEmbeddingControl] : kBidiON;
}

bool NBXUnicode::isMirrored(wchar_t unit) {
  return (bidiEntry(unit) & NBXUnicodeData::kMirroredBit) != 0;
}

bool NBXUnicode::isDigit(wchar_t unit) { return category(unit) == kNd; }

bool NBXUnicode::isNumeric(wchar_t unit) { return inCategories(unit, kNd, kNo); }

bool NBXUnicode::isLetter(wchar_t unit) { return inCategories(unit, kLu, kLo); }

bool NBXUnicode::isMark(wchar_t unit) { return inCategories(unit, kMn, kMe); }

bool NBXUnicode::isPunctuation(wchar_t unit) { return inCategories(unit, kPc, kPo); }

bool NBXUnicode::isWhiteSpace(wchar_t unit) {
  // Tab to carriage return have category Cc, outside kZs to kZp, so they are tested by code.
  // U+0000 matches neither test, which lets skipWideWhiteSpace() in string_number.cpp stop at the
  // terminator.
  return (unit >= 0x0009 && unit <= 0x000D) || inCategories(unit, kZs, kZp);
}

bool NBXUnicode::isNotControl(wchar_t unit) {
  Category category = NBXUnicode::category(unit);
  return category != kCc && category != kCn;
}

wchar_t NBXUnicode::toLowerCase(wchar_t unit) { return otherCaseFor(unit, kLu); }

wchar_t NBXUnicode::toUpperCase(wchar_t unit) { return otherCaseFor(unit, kLl); }

std::wstring_view NBXUnicode::decomposition(wchar_t unit) {
  uint16_t record = NBXUnicodeData::lookup(NBXUnicodeData::kDecompositionIndex, unit);
  if (record == 0) return {};
  // The view runs to the first zero unit and points into the constant table, so nothing is copied.
  return std::wstring_view(
      &NBXUnicodeData::kDecompositions[record + NBXUnicodeData::kRecordDecomposition]);
}

std::wstring_view NBXUnicode::transliteration(wchar_t unit) {
  // Lower-case letters use the capital's record, so the result is in capitals either way: U+0436
  // becomes U+0416 and gives "ZH".
  wchar_t capital = toUpperCase(unit);
  if (capital < kFirstCyrillic || capital > kLastTransliterated) return {};
  // Every letter has one record, so the first match is the whole spelling.
  for (const wchar_t* record = kTransliterations; *record != 0; record += 2 + record[1]) {
    // The view covers exactly record[1] units and is not zero-terminated, as the next record
    // follows directly.
    if (record[0] == capital) return std::wstring_view(record + 2, record[1]);
  }
  return {};
}
