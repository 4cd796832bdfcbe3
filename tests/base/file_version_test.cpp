/*
 * Checks how NBXFileVersion gets four numbers from a comma-separated version text, taken from a
 * module's resource or passed to parse, and how toString shortens them. A module or text that
 * cannot be read gives 0.0.
 */
#include "base/file_version.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

NBXFileVersion parsed(const char* text) {
  return NBXFileVersion::parse(text, static_cast<uint32_t>(std::strlen(text) + 1));
}

TEST(FileVersionTest, OwnResource) {
  // The test program's resource says "6, 0, 0, 12".
  EXPECT_STREQ(NBXFileVersion().toString().c_str(), "6.12");
  EXPECT_STREQ(NBXFileVersion(GetModuleHandleW(nullptr)).toString().c_str(), "6.12");
}

TEST(FileVersionTest, UnreadableModuleGivesZero) {
  auto notAModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x10));
  EXPECT_STREQ(NBXFileVersion(notAModule).toString().c_str(), "0.0");
}

// With a second number of 0 the fourth is the minor version, otherwise the second is and the
// fourth is ignored. The third is a patch number, or a beta number once 100 is subtracted: 104
// gives beta4. In the second form 250 adds no suffix, though 350 in the first gives beta250.
TEST(FileVersionTest, ParsedText) {
  struct Case {
    const char* fileVersion;
    const char* text;
  } cases[] = {
      {"6, 0, 0, 12", "6.12"},
      {"6, 0, 104, 3", "6.3 beta4"},
      {"6, 0, 5, 3", "6.3.5"},
      {"6, 0, 350, 3", "6.3 beta250"},
      {"6, 1, 5, 0", "6.1.5"},
      {"6, 1, 105, 0", "6.1beta5"},
      {"6, 1, 250, 0", "6.1"},
      {"6, 1, 0, 7", "6.1"},
      {"2, 3, 1, 0", "2.3.1"},
      {"1.2.3.4", "0.0"},
      {"", "0.0"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(parsed(c.fileVersion).toString().c_str(), c.text) << c.fileVersion;
}

TEST(FileVersionTest, FieldsAfterTheFourthCommaAreDropped) {
  NBXFileVersion version = parsed("1,2,3,4,5");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(version.getNumber(i), i + 1);
  // Only after exactly three commas does the rest count.
  NBXFileVersion threeFields = parsed("1,2,3");
  EXPECT_EQ(threeFields.getNumber(1), 2);
  EXPECT_EQ(threeFields.getNumber(2), 0);
}

TEST(FileVersionTest, ParseStopsAtTheGivenLengthOrANul) {
  // Ten characters end after the 1 of 12, so the fourth number is 1.
  EXPECT_EQ(NBXFileVersion::parse("6, 0, 0, 12", 10).getNumber(3), 1);
  const char withNul[] = "6, 0, 0, 1\0" "9";
  EXPECT_EQ(NBXFileVersion::parse(withNul, sizeof withNul).getNumber(3), 1);
}

}  // namespace
