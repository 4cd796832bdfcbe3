/*
 * Checks a table of zone names with on/off states: editing and lookup, its stream form and its
 * printed text. Small helpers build the expected stream bytes item by item, so written output can
 * be compared exactly and malformed input can be put together by hand. Reading adds to the table
 * it is called on, which the merge and failure tests rely on.
 */
#include "client/zones_state.h"

#include "object/stream/persistent_input_stream_buffer.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/memory_log.h"
#include "tests/support/stream_bytes.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A string item (type 11 or 14) of one-byte characters.
Bytes stringItem(uint8_t type, const std::string& text) {
  // The length counts characters, not bytes, and each character then takes two bytes, high byte
  // first. Just the lowest length byte is filled, so the text may have at most 255 characters.
  Bytes item = {0xDA, type, 0, 0, 0, static_cast<uint8_t>(text.size())};
  for (char c : text) {
    item.push_back(0);
    item.push_back(static_cast<uint8_t>(c));
  }
  return item;
}

Bytes stateItem(uint8_t state) { return {0xDA, 0x02, state}; }

// The count goes out highest byte first, whatever the machine's own byte order.
Bytes countItem(uint32_t count) {
  return {0xDA, 0x06, static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
          static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
}

Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

TEST(ZonesStateTest, SetResetRemoveAndCase) {
  QVZonesState zones;
  zones.set("z", true);
  zones.set("Z", false);
  // Resetting an unknown name adds it as off, which makes the size 3: "z", "Z" and "y". Names
  // differ by case.
  zones.reset("y");
  EXPECT_EQ(zones.size(), 3u);
  EXPECT_TRUE(zones.get("z"));
  EXPECT_FALSE(zones.get("Z"));
  zones.setAll(true);
  EXPECT_TRUE(zones.get("Z"));
  EXPECT_TRUE(zones.get("y"));
  zones.reset("z");
  EXPECT_FALSE(zones.get("z"));
  zones.remove("Z");
  zones.remove("missing");
  EXPECT_FALSE(zones.has("Z"));
  EXPECT_EQ(zones.size(), 2u);

  // The copy owns its entries; clearing the original leaves them in place.
  QVZonesState copy = zones;
  zones.clear();
  EXPECT_EQ(zones.size(), 0u);
  EXPECT_TRUE(copy.has("z"));
  EXPECT_TRUE(copy.get("y"));
}

TEST(ZonesStateTest, GetOfAMissingZoneReportsEachCall) {
  MemoryLog log;
  QVZonesState zones;
  zones.set("a", true);
  EXPECT_FALSE(zones.get("b"));
  EXPECT_FALSE(zones.get("b"));
  // Unlike get(), has() logs nothing for a missing name, so three calls leave two reports.
  EXPECT_FALSE(zones.has("b"));
  const std::string report = "ERROR |QVZonesState::get: Get for zone b was not prepared!";
  EXPECT_EQ(log.reports(), (std::vector<std::string>{report, report}));
}

TEST(ZonesStateTest, StreamForm) {
  EXPECT_EQ(written([](NBXPersistentOutputStream& out) { QVZonesState().write(out); }),
            countItem(0));

  QVZonesState one;
  one.set("z", true);
  EXPECT_EQ(writtenForm(one), countItem(1) + stringItem(0x0B, "z") + stateItem(1));

  QVZonesState many;
  // The second character is the terminator just for "a", so that zone is on and the other three
  // are off. With several entries the test reads the bytes back instead of comparing them, so it
  // doesn't depend on their order.
  for (const char* name : {"a", "bb", "ccc", "dddd"}) many.set(name, name[1] == 0);
  QVZonesState back;
  readInto(writtenForm(many), back);
  EXPECT_EQ(back.size(), 4u);
  EXPECT_TRUE(back.get("a"));
  EXPECT_FALSE(back.get("dddd"));
}

TEST(ZonesStateTest, ReadMergesIntoTheTable) {
  QVZonesState zones;
  zones.set("z", false);
  zones.set("kept", true);
  // Any non-zero byte is on; a type 14 name reads too; the last "y" wins.
  readInto(countItem(4) + stringItem(0x0B, "z") + stateItem(7) + stringItem(0x0E, "y") +
               stateItem(1) + stringItem(0x0B, "y") + stateItem(0) + stringItem(0x0B, "Y") +
               stateItem(1),
           zones);
  // Four names remain: "z" overwritten from off to on, "kept" untouched, and "y" and "Y" added as
  // separate zones.
  EXPECT_EQ(zones.size(), 4u);
  EXPECT_TRUE(zones.get("z"));
  EXPECT_FALSE(zones.get("y"));
  EXPECT_TRUE(zones.get("Y"));
  EXPECT_TRUE(zones.get("kept"));
}

TEST(ZonesStateTest, AFailedReadKeepsWhatWasReadBefore) {
  QVZonesState zones;
  // A peer's count of four billion entries with one entry behind it.
  const Bytes hostile = countItem(0xFFFFFFFF) + stringItem(0x0B, "a") + stateItem(1);
  NBXPersistentInputStreamBuffer in(bufferOf(hostile));
  // Reset right before the read, so larger allocations made while building the input don't count.
  AllocationProbe::largest = 0;
  EXPECT_THROW(zones.read(in), NBXPersistentReadException);
  // Nothing was reserved from the count.
  EXPECT_LT(AllocationProbe::largest, 4096u);
  // The entry read before the input ran out stays in the table; the failure doesn't roll it back.
  EXPECT_EQ(zones.size(), 1u);
  EXPECT_TRUE(zones.get("a"));

  // Here the name is well formed, but its state is an item of type 0x05 instead of 0x02.
  EXPECT_NE(readFailure(countItem(1) + stringItem(0x0B, "a") + Bytes{0xDA, 0x05, 0, 0, 0, 1},
                        [](NBXPersistentInputStream& in) { QVZonesState().read(in); }),
            "");
}

TEST(ZonesStateTest, Print) {
  QVZonesState zones;
  EXPECT_EQ(printed(zones), "");
  zones.set("a", true);
  EXPECT_EQ(printed(zones), "a=1");
  zones.set("b", false);
  const std::string text = printed(zones);
  // Either order is accepted, as the table promises none; the separator appears just between
  // entries.
  EXPECT_TRUE(text == "a=1, b=0" || text == "b=0, a=1") << text;
}
