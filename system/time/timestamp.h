// NBXTimestamp: a local date and time of day with nanoseconds, the time
// stamp of log reports, file times and timestamp attributes.
//
// Its text is the date's, a blank and the time's, then ".N" when the
// nanoseconds are above 0 (not zero-filled: 5 gives ".5"):
//
//   NBXTimestamp stamp;
//   stamp.fromString("24.12.2020 12:30:45.5");
//   stamp.format("(%H:%M:%S)");  // (12:30:45)
//
// Setting the time (setTime, setNow) and the overridden toString act on the
// whole timestamp, also when called through the NBXDate or NBXTime base.
// Field failures raise the exception of their part (NBXInvalidDateException,
// NBXInvalidTimeException), the rest NBXInvalidTimestampException.
//
// A timestamp is a value used by one thread at a time.
//
// Members in other files: date_time_stream.cpp (the stream forms of dates,
// times and timestamps).
#ifndef SYSTEM_TIME_TIMESTAMP_H
#define SYSTEM_TIME_TIMESTAMP_H

#include "system/time/date.h"
#include "system/time/time.h"

class NBXWString;

class NBXTimestamp : public NBXDate, public NBXTime {
public:
  NBXTimestamp() = default;
  NBXTimestamp(const NBXTimestamp&) = default;
  NBXTimestamp& operator=(const NBXTimestamp&) = default;
  ~NBXTimestamp() override = default;

  // Nanoseconds 0.
  void setTime(std::time_t time) override;
  NBXString toString() const override;

  // 19 to 30 characters: day 0-1, month 3-4, year 6-9, hour 11-12, minute
  // 14-15, second 17-18, nanoseconds from 20 to the end; the separators are
  // not examined.
  void fromString(const NBXString& text);
  void setNow();

  void setNanos(int32_t nanos);
  int32_t getNanos() const { return nanos_; }

  // The date's midnight plus the seconds of the time of day.
  std::time_t toTime() const;
  // Fills fields from the timestamp and normalises them; false when the C
  // runtime refuses them.
  bool toTm(std::tm& fields) const;

  // strftime of the normalised fields (31.02. becomes 03.03.): "?" when they
  // cannot be normalised, "bad format" when strftime refuses the format or
  // the text exceeds 498 characters.
  NBXString format(const char* pattern) const;
  // The same through wcsftime.
  NBXWString formatWide(const wchar_t* pattern) const;

  bool operator==(const NBXTimestamp& other) const;

  // The date's three items, the time's three and the nanoseconds, all int32;
  // read without range checks.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

private:
  int32_t nanos_ = 0;
};

std::ostream& operator<<(std::ostream& out, const NBXTimestamp& timestamp);

#endif
