/*
 * Pins down how dates, times and timestamps are parsed, printed, range-checked, formatted and
 * converted to and from std::time_t. Texts go in through fromString and come back through
 * toString, so many checks compare plain strings. A timestamp is both a date and a time, and a bad
 * part raises the exception class of that part. Conversions use local time, so the tests compare
 * them with each other instead of with fixed time_t values.
 */
#include "system/time/date.h"
#include "system/time/date_time_exception.h"
#include "system/time/time.h"
#include "system/time/timestamp.h"

#include "base/string.h"
#include "base/wstring.h"

#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <sstream>
#include <string>

namespace {

// A parse failure passes straight through to the caller, which lets the failure tests wrap this
// helper in failureOf.
NBXTimestamp timestampOf(const char* text) {
  NBXTimestamp stamp;
  stamp.fromString(text);
  return stamp;
}

// Copies the text into a std::string, so EXPECT_EQ compares characters and can print both sides.
std::string str(const NBXString& text) { return text.c_str(); }

TEST(DateTimeTest, DateTexts) {
  NBXDate date;
  date.fromString("24.12.2020");
  EXPECT_EQ(date.getDay(), 24);
  EXPECT_EQ(date.getMonth(), 12);
  EXPECT_EQ(date.getYear(), 2020);
  EXPECT_EQ(str(date.toString()), "24.12.2020");
  // Day and month are padded to two digits when printed but the year is not, so 1.2.3 comes back
  // as 01.02.3.
  date.fromString("1.2.3");
  EXPECT_EQ(str(date.toString()), "01.02.3");
  std::ostringstream out;
  out << date;
  EXPECT_EQ(out.str(), "01.02.3");
}

// A text with too few parts is quoted whole in the message, while a complete one names the first
// field that is out of range.
TEST(DateTimeTest, DateFailures) {
  struct Case {
    const char* text;
    const char* failure;
  } cases[] = {
      {"1.2", "Invalid date: 1.2\n"},
      {"", "Invalid date: \n"},
      {"32.1.2020", "Invalid date: day out of range\n"},
      {"0.1.2020", "Invalid date: day out of range\n"},
      {"1.13.2020", "Invalid date: month out of range\n"},
      {"1.1.-1", "Invalid date: year out of range\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NBXDate date;
    EXPECT_EQ(failureOf<NBXInvalidDateException>([&] { date.fromString(c.text); }), c.failure);
  }
}

// Parsing is not atomic. In 7.13.2020 the day 7 is stored before month 13 is refused, so
// 05.05.2005 becomes 07.05.2005. The incomplete 8.9 is refused before any field is stored.
TEST(DateTimeTest, AFailedParseKeepsTheFieldsSetBeforeTheFailingOne) {
  NBXDate date;
  date.fromString("5.5.2005");
  EXPECT_THROW(date.fromString("7.13.2020"), NBXInvalidDateException);
  EXPECT_EQ(str(date.toString()), "07.05.2005");
  EXPECT_THROW(date.fromString("8.9"), NBXInvalidDateException);
  EXPECT_EQ(str(date.toString()), "07.05.2005");
}

// The text must be exactly eight characters, with the fields read at offsets 0, 3 and 6 and the
// separators ignored. That is why 1:2:3456 parses: "1:" gives 1, ":3" gives 0 and "56" gives 56.
// Seconds run up to 61, which leaves room for leap seconds.
TEST(DateTimeTest, TimeTexts) {
  struct Case {
    const char* text;
    const char* failure;
    const char* printed;
  } cases[] = {
      {"12:30:45", "", "12:30:45"},
      {"00:00:61", "", "00:00:61"},
      {"12-30-45", "", "12:30:45"},
      {"1:2:3456", "", "01:00:56"},
      {"12:30:4", "Invalid time: 12:30:4\n", ""},
      {"12:30:450", "Invalid time: 12:30:450\n", ""},
      {"25:00:00", "Invalid time: hour out of range\n", ""},
      {"12:60:00", "Invalid time: minute out of range\n", ""},
      {"12:30:62", "Invalid time: second out of range\n", ""},
      {"-1:00:00", "Invalid time: hour out of range\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NBXTime time;
    EXPECT_EQ(failureOf<NBXInvalidTimeException>([&] { time.fromString(c.text); }), c.failure);
    if (*c.printed) {
      EXPECT_EQ(str(time.toString()), c.printed);
    }
  }
}

// The digits after the point are read as a whole number of nanoseconds, not as a decimal fraction:
// .5 means 5 ns, not half a second. A bare trailing point gives 0, and zero nanos are left out
// when printing. Separators between the date and time fields are not checked.
TEST(DateTimeTest, TimestampTexts) {
  struct Case {
    const char* text;
    int32_t nanos;
    const char* printed;
  } cases[] = {
      {"24.12.2020 12:30:45", 0, "24.12.2020 12:30:45"},
      {"24.12.2020 12:30:45.5", 5, "24.12.2020 12:30:45.5"},
      {"24.12.2020 12:30:45.", 0, "24.12.2020 12:30:45"},
      {"24.12.2020 12:30:45.123456789", 123456789, "24.12.2020 12:30:45.123456789"},
      {"24/12/2020T12h30m45", 0, "24.12.2020 12:30:45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NBXTimestamp stamp = timestampOf(c.text);
    EXPECT_EQ(stamp.getNanos(), c.nanos);
    EXPECT_EQ(str(stamp.toString()), c.printed);
  }
}

TEST(DateTimeTest, TimestampFailures) {
  EXPECT_EQ(failureOf<NBXInvalidTimestampException>([] { timestampOf("24.12.2020 12:30:4"); }),
            "Invalid timestamp: 24.12.2020 12:30:4\n");
  // Nine digits after the point are accepted, but these eleven make the whole text invalid before
  // any range check is reported.
  EXPECT_EQ(failureOf<NBXInvalidTimestampException>(
                [] { timestampOf("24.12.2020 12:30:45.12345678901"); }),
            "Invalid timestamp: 24.12.2020 12:30:45.12345678901\n");
  EXPECT_EQ(failureOf<NBXInvalidTimestampException>([] { timestampOf("24.12.2020 12:30:45.-1"); }),
            "Invalid timestamp: nanos out of range\n");
  EXPECT_EQ(failureOf<NBXInvalidDateException>([] { timestampOf("24.13.2020 12:30:45"); }),
            "Invalid date: month out of range\n");
  EXPECT_EQ(failureOf<NBXInvalidTimeException>([] { timestampOf("24.12.2020 24:30:45"); }),
            "Invalid time: hour out of range\n");
}

// Unlike a failed parse, a refused setter leaves the timestamp as it was, nanos included. The
// values sit just outside each range, for example hour 24 and second 62.
TEST(DateTimeTest, SettersCheckTheirRangeAndKeepTheOldValue) {
  struct Case {
    std::function<void(NBXTimestamp&)> set;
    const char* failure;
  } cases[] = {
      {[](NBXTimestamp& t) { t.setDay(32); }, "Invalid date: day out of range\n"},
      {[](NBXTimestamp& t) { t.setMonth(0); }, "Invalid date: month out of range\n"},
      {[](NBXTimestamp& t) { t.setYear(-1); }, "Invalid date: year out of range\n"},
      {[](NBXTimestamp& t) { t.setHour(24); }, "Invalid time: hour out of range\n"},
      {[](NBXTimestamp& t) { t.setMinute(-1); }, "Invalid time: minute out of range\n"},
      {[](NBXTimestamp& t) { t.setSecond(62); }, "Invalid time: second out of range\n"},
      {[](NBXTimestamp& t) { t.setNanos(-1); }, "Invalid timestamp: nanos out of range\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    NBXTimestamp stamp = timestampOf("24.12.2020 12:30:45.5");
    // The rows raise different exception classes, so the catch uses their common base and the
    // message tells them apart.
    try {
      c.set(stamp);
      ADD_FAILURE() << "no failure";
    } catch (const NBXDateTimeException& e) {
      EXPECT_STREQ(e.what(), c.failure);
    }
    EXPECT_EQ(str(stamp.toString()), "24.12.2020 12:30:45.5");
  }
}

TEST(DateTimeTest, Format) {
  const NBXTimestamp stamp = timestampOf("24.12.2020 12:30:45");
  EXPECT_EQ(str(stamp.format("(%H:%M:%S)")), "(12:30:45)");
  EXPECT_EQ(str(stamp.format("%d.%m.%Y %H:%M:%S")), "24.12.2020 12:30:45");
  EXPECT_EQ(str(stamp.format("%Q")), "bad format");
  EXPECT_EQ(str(stamp.format("")), "bad format");
  // The longest result that fits is 498 characters; one more gives the same "bad format" text as
  // an unknown specifier or an empty pattern.
  EXPECT_EQ(str(stamp.format(std::string(498, 'x').c_str())), std::string(498, 'x'));
  EXPECT_EQ(str(stamp.format(std::string(499, 'x').c_str())), "bad format");
  // Parsing accepts 31 February because it checks each field on its own. Formatting normalises it:
  // February 2021 has 28 days, so day 31 becomes 3 March.
  EXPECT_EQ(str(timestampOf("31.02.2021 00:00:00").format("%d.%m.%Y")), "03.03.2021");
  // A timestamp with no fields set yields "?", which keeps it distinct from a bad pattern.
  EXPECT_EQ(str(NBXTimestamp().format("%H")), "?");
}

TEST(DateTimeTest, FormatWide) {
  const NBXTimestamp stamp = timestampOf("24.12.2020 12:30:45");
  EXPECT_EQ(std::wstring(stamp.formatWide(L"(%H:%M:%S)").c_str()), L"(12:30:45)");
  EXPECT_EQ(std::wstring(stamp.formatWide(L"%Q").c_str()), L"bad format");
  EXPECT_EQ(std::wstring(NBXTimestamp().formatWide(L"%H").c_str()), L"?");
}

TEST(DateTimeTest, LocalTimeRoundTrip) {
  // Whatever the time zone, a local time converts to a time and back.
  const NBXTimestamp stamp = timestampOf("24.12.2020 12:30:45");
  NBXTimestamp back;
  back.setTime(stamp.toTime());
  EXPECT_EQ(back, stamp);
  NBXDate date;
  date.setTime(stamp.toTime());
  EXPECT_EQ(str(date.toString()), "24.12.2020");
  // A date converts to local midnight, and 12:30:45 is 12 * 3600 + 30 * 60 + 45 = 45045 seconds
  // later. The sum holds as long as the UTC offset does not change between the two on that day.
  EXPECT_EQ(date.toTime() + 45045, stamp.toTime());
  NBXTime time;
  time.setTime(stamp.toTime());
  EXPECT_EQ(time.toSeconds(), 45045);
}

// setTime and toString must dispatch to the timestamp even through a base reference. Otherwise the
// date would stay at 01.01.2000, or only one half would be printed. The missing .7 also shows that
// setTime clears the nanos.
TEST(DateTimeTest, SetTimeThroughABaseSetsTheWholeTimestamp) {
  const std::time_t when = timestampOf("24.12.2020 12:30:45").toTime();
  NBXTimestamp stamp = timestampOf("01.01.2000 00:00:00.7");
  static_cast<NBXTime&>(stamp).setTime(when);
  EXPECT_EQ(str(static_cast<const NBXDate&>(stamp).toString()), "24.12.2020 12:30:45");
  EXPECT_EQ(str(static_cast<const NBXTime&>(stamp).toString()), "24.12.2020 12:30:45");
}

// Relies on a runtime whose local time conversion refuses -1; one that accepts times before 1970
// would raise nothing here.
TEST(DateTimeTest, ATimeTheRuntimeCannotConvertRaisesTheClassesFailure) {
  EXPECT_EQ(failureOf<NBXInvalidDateException>([] { NBXDate().setTime(-1); }),
            "Invalid date: error get localtime\n");
  EXPECT_EQ(failureOf<NBXInvalidTimeException>([] { NBXTime().setTime(-1); }),
            "Invalid time: error get localtime\n");
  EXPECT_EQ(failureOf<NBXInvalidTimestampException>([] { NBXTimestamp().setTime(-1); }),
            "Invalid timestamp: error get localtime\n");
}

TEST(DateTimeTest, NowHasNoNanoseconds) {
  // Starts with nanos set to 7, so the zero expected below proves that setNow clears them.
  NBXTimestamp stamp = timestampOf("01.01.2000 00:00:00.7");
  const std::time_t before = std::time(nullptr);
  stamp.setNow();
  const std::time_t after = std::time(nullptr);
  EXPECT_EQ(stamp.getNanos(), 0);
  EXPECT_TRUE(stamp.isValid());
  EXPECT_GE(stamp.toTime(), before - 3600);  // a daylight-saving change may shift toTime
  EXPECT_LE(stamp.toTime(), after + 3600);
}

TEST(DateTimeTest, ToTmGivesNormalisedFields) {
  std::tm fields;
  // The fields are uninitialised until toTm succeeds, so a failure has to end the test before they
  // are read.
  ASSERT_TRUE(timestampOf("31.02.2021 10:20:30").toTm(fields));
  EXPECT_EQ(fields.tm_mday, 3);
  // std::tm counts months from 0 and years from 1900, so March 2021 is 2 and 121.
  EXPECT_EQ(fields.tm_mon, 2);
  EXPECT_EQ(fields.tm_year, 121);
  EXPECT_EQ(fields.tm_hour, 10);
  EXPECT_FALSE(NBXTimestamp().toTm(fields));
}

TEST(DateTimeTest, ValidityAndEquality) {
  EXPECT_FALSE(NBXDate().isValid());
  NBXDate date;
  date.setDay(1);
  date.setMonth(1);
  // Day and month alone are not enough; a date becomes valid once the year is set as well.
  EXPECT_FALSE(date.isValid());
  date.setYear(1);
  EXPECT_TRUE(date.isValid());
  EXPECT_EQ(timestampOf("24.12.2020 12:30:45.5"), timestampOf("24.12.2020 12:30:45.5"));
  // Equality covers the nanos too, so stamps within the same second can differ.
  EXPECT_FALSE(timestampOf("24.12.2020 12:30:45.5") == timestampOf("24.12.2020 12:30:45.6"));
  EXPECT_FALSE(timestampOf("24.12.2020 12:30:45") == timestampOf("24.12.2020 12:30:46"));
  EXPECT_FALSE(timestampOf("24.12.2020 12:30:45") == timestampOf("25.12.2020 12:30:45"));
  const NBXTimestamp copy(timestampOf("24.12.2020 12:30:45.5"));
  std::ostringstream out;
  out << copy;
  EXPECT_EQ(out.str(), "24.12.2020 12:30:45.5");
}

}  // namespace
