// NBXUnicode: per-character properties of UTF-16 units from the Unicode 3.0
// character database, Basic Multilingual Plane only. Every query takes one
// 16-bit unit; there is no surrogate-pair handling.
//
//   if (NBXUnicode::isLetter(unit)) upper = NBXUnicode::toUpperCase(unit);
//
// The category and bidirectional queries (and the predicates built on them)
// look up the block representative of the unit, so that every unit of a
// large uniform range (CJK ideographs, Hangul syllables, surrogates, private
// use) answers like the range's first code point. The other queries look up
// the unit itself.
//
// Every query is two array reads on constant data (see unicode_data.h) and
// never allocates, except decompose() and transliterate(), which build
// strings; any thread may call them at any time.
//
// Members in other files: unicode_digit.cpp (the ASCII hex digits),
// unicode_text.cpp (decompose and transliterate).
#ifndef BASE_UNICODE_H
#define BASE_UNICODE_H

#include <cstdint>
#include <string_view>

class NBXWString;

static_assert(sizeof(wchar_t) == 2, "wchar_t must be a UTF-16 unit");

class NBXUnicode {
public:
  NBXUnicode() = delete;

  // General categories, by the database's short names. kNoCategory is what
  // an unassigned code point has; kCn is never stored.
  enum Category : uint8_t {
    kNoCategory, kMn, kMc, kMe, kNd, kNl, kNo, kZs, kZl, kZp, kCc, kCf, kCs, kCo, kCn,
    kLu, kLl, kLt, kLm, kLo, kPc, kPd, kPs, kPe, kPi, kPf, kPo, kSm, kSc, kSk, kSo,
  };

  // Bidirectional classes, by the database's short names; kBidiON is also
  // the class of every code point the database does not list.
  enum BidiClass : uint8_t {
    kBidiON, kBidiL, kBidiR, kBidiEN, kBidiES, kBidiET, kBidiAL, kBidiAN, kBidiCS,
    kBidiB, kBidiBN, kBidiS, kBidiWS, kBidiNSM, kBidiLRO, kBidiRLO, kBidiLRE, kBidiRLE,
    kBidiPDF,
  };

  static Category category(wchar_t unit);
  // The unit, or the first code point of its range for the six ranges that
  // share one set of properties.
  static wchar_t blockRepresentative(wchar_t unit);
  // 0 to 9, or -1 when the unit has no digit value.
  static int digitValue(wchar_t unit);
  // 0 to 15 for 0-9, a-f and A-F; -1, or 0 in the second form, for any
  // other unit.
  static int hexDigitValue(wchar_t unit);
  static int hexDigitValueOrZero(wchar_t unit);
  // '0' to '9' for 0 to 9, 'a' to 'f' for 10 to 15, '?' for anything else.
  static wchar_t digitChar(int value);
  static BidiClass bidiClass(wchar_t unit);
  static bool isMirrored(wchar_t unit);

  static bool isDigit(wchar_t unit);
  static bool isNumeric(wchar_t unit);
  static bool isLetter(wchar_t unit);
  static bool isMark(wchar_t unit);
  static bool isPunctuation(wchar_t unit);
  static bool isWhiteSpace(wchar_t unit);
  static bool isNotControl(wchar_t unit);

  // The small letter of a capital (Lu) that has one; else the unit.
  static wchar_t toLowerCase(wchar_t unit);
  // The capital of a small letter (Ll) that has one; else the unit.
  static wchar_t toUpperCase(wchar_t unit);

  // The one-level decomposition of the database, not decomposed further;
  // empty when the unit has none. The view is of constant data.
  static std::wstring_view decomposition(wchar_t unit);
  // The Latin spelling, in capitals, of a Cyrillic letter (of its capital
  // for a small letter); empty for every other unit. The view is of
  // constant data.
  static std::wstring_view transliteration(wchar_t unit);

  // The decomposition as a string; the transliteration when there is none.
  static NBXWString decompose(wchar_t unit);
  // The Latin spelling of a Cyrillic letter, in small letters for a small
  // letter; empty for every other unit.
  static NBXWString transliterate(wchar_t unit);
};

#endif  // BASE_UNICODE_H
