/*
 * Checks the single-byte charset tables in both directions: decode turns a byte into a UTF-16
 * unit, encode turns a unit into a byte, and both answer 0 when there is no counterpart. Fixed
 * samples pin known mappings and gaps, then a sweep over the whole id range checks that the two
 * directions agree. Tables come from forId, which gives null for a charset without one, so the
 * first test guards the lookups that the others dereference.
 */
#include "base/charset_tables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Has no null check: the id must lie between kFirstId and kLastId, since ids such as 3 or 24 have
// no table.
const NBXCharsetTable& table(uint32_t id) { return *NBXCharsetTable::forId(id); }

TEST(CharsetTablesTest, OnlyTableCharsetsHaveTables) {
  for (uint32_t id : {0u, 1u, 2u, 3u, 24u, 25u, 100u}) EXPECT_EQ(NBXCharsetTable::forId(id), nullptr) << id;
  for (uint32_t id = NBXCharsetTable::kFirstId; id <= NBXCharsetTable::kLastId; ++id) {
    EXPECT_NE(NBXCharsetTable::forId(id), nullptr) << id;
  }
}

TEST(CharsetTablesTest, PublishedMappings) {
  struct Case {
    uint32_t id;
    uint8_t byte;
    wchar_t unit;
  } cases[] = {
      {4, 0x80, 0x0080}, {4, 0xE9, 0x00E9}, {5, 0xA1, 0x0104}, {6, 0xA1, 0x0126},
      {7, 0xA2, 0x0138}, {8, 0xB6, 0x0416}, {9, 0xC7, 0x0627}, {10, 0xA1, 0x2018},
      {10, 0xC1, 0x0391}, {11, 0xE0, 0x05D0}, {12, 0xF0, 0x011F}, {13, 0xFF, 0x0138},
      {14, 0xFF, 0x2019}, {15, 0xA1, 0x1E02}, {16, 0xA4, 0x20AC}, {17, 0x8A, 0x0160},
      {18, 0x80, 0x20AC}, {19, 0x80, 0x00C7}, {20, 0xA5, 0x0105}, {21, 0x81, 0x0100},
      {22, 0x80, 0x00C4}, {23, 0xC0, 0x0410}, {23, 0x88, 0x20AC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table(c.id).decode(c.byte), c.unit) << c.id << " " << int(c.byte);
    EXPECT_EQ(table(c.id).encode(c.unit), c.byte) << c.id << " " << int(c.unit);
  }
}

TEST(CharsetTablesTest, BytesWithoutCharacter) {
  struct Case {
    uint32_t id;
    uint8_t byte;
  } cases[] = {
      {10, 0xA4}, {10, 0xA5}, {10, 0xAA},  // added to ISO 8859-7 only in 2003
      {6, 0xA5}, {9, 0xA1}, {11, 0xA1}, {17, 0x81}, {18, 0x81}, {18, 0x9D}, {23, 0x98},
  };
  for (const Case& c : cases) EXPECT_EQ(table(c.id).decode(c.byte), 0) << c.id << " " << int(c.byte);
}

// A unit of 0 also encodes to 0, so the result alone cannot tell a NUL from a unit that has no
// byte.
TEST(CharsetTablesTest, UnitsWithoutByte) {
  struct Case {
    uint32_t id;
    wchar_t unit;
  } cases[] = {
      {4, 0x20AC}, {4, 0x0100}, {10, 0x20AC}, {10, 0x20AF}, {10, 0x037A}, {8, 0x00E9},
      {4, 0x0000}, {18, 0x0000}, {21, 0x0000}, {22, 0x0000}, {4, 0xFFFF}, {18, 0xD800},
      {21, 0x0001}, {21, 0x0007}, {21, 0x001F}, {21, 0x007F},  // MACCE has no controls
  };
  for (const Case& c : cases) EXPECT_EQ(table(c.id).encode(c.unit), 0) << c.id << " " << int(c.unit);
}

TEST(CharsetTablesTest, MacL2EncodesControls) {
  for (wchar_t unit : {0x0001, 0x0007, 0x001F, 0x007F}) EXPECT_EQ(table(22).encode(unit), unit);
}

TEST(CharsetTablesTest, MacCeAndMacL2DecodeAlike) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(table(21).decode(byte), table(22).decode(byte)) << byte;
  }
}

// The encoder is the inverse of the decoder, and ASCII maps to itself.
TEST(CharsetTablesTest, EncodeInvertsDecode) {
  for (uint32_t id = NBXCharsetTable::kFirstId; id <= NBXCharsetTable::kLastId; ++id) {
    // Starts at 0x20 because table 21 has no byte for controls and could not return them.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      wchar_t unit = table(id).decode(byte);
      if (byte < 0x7F) {
        EXPECT_EQ(unit, byte) << id << " " << byte;
      }
      // 0x7F is left out for the same reason: table 21 encodes it to 0.
      if (unit != 0 && unit != 0x7F) {
        EXPECT_EQ(table(id).encode(unit), byte) << id << " " << byte;
      }
    }
  }
}

}  // namespace
