// NBXDate: a local calendar date (day, month, year), the date part of file
// times, log time stamps and date attributes.
//
// Its text is "DD.MM.Y" ("24.12.2020", "01.02.3"). A default date has every
// field 0; the ranges (day 1 to 31, month 1 to 12, year 0 and above) are
// checked wherever a field is set, and a failure raises
// NBXInvalidDateException, leaving the fields set before it:
//
//   NBXDate date;
//   date.fromString("24.12.2020");
//
// A date is a value used by one thread at a time.
//
// Members in other files: date_time_stream.cpp (the stream forms of dates,
// times and timestamps).
#ifndef SYSTEM_TIME_DATE_H
#define SYSTEM_TIME_DATE_H

#include <cstdint>
#include <ctime>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;
class NBXString;

class NBXDate {
public:
  NBXDate() = default;
  NBXDate(const NBXDate&) = default;
  NBXDate& operator=(const NBXDate&) = default;
  virtual ~NBXDate() = default;

  // The local date of time.
  virtual void setTime(std::time_t time);
  // "%.2d.%.2d.%d" of day, month, year.
  virtual NBXString toString() const;

  // Three numbers separated by single characters, day first.
  void fromString(const NBXString& text);
  void setNow();

  void setDay(int32_t day);
  void setMonth(int32_t month);
  void setYear(int32_t year);
  int32_t getDay() const { return day_; }
  int32_t getMonth() const { return month_; }
  int32_t getYear() const { return year_; }

  // The time of this date's local midnight, -1 when it has none.
  std::time_t toTime() const;
  // Day, month and year all non-zero.
  bool isValid() const;
  bool operator==(const NBXDate& other) const;

  // Day, month and year as three int32 items; read without range checks.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

protected:
  void setFields(const std::tm& fields);
  void fillFields(std::tm& fields) const;

private:
  int32_t day_ = 0;
  int32_t month_ = 0;
  int32_t year_ = 0;
};

std::ostream& operator<<(std::ostream& out, const NBXDate& date);

#endif
