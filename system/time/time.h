// NBXTime: a local time of day (hour, minute, second), the time part of file
// times, log time stamps and time attributes.
//
// Its text is "HH:MM:SS". A default time has every field 0; the ranges (hour
// 0 to 23, minute 0 to 59, second 0 to 61 for leap seconds) are checked
// wherever a field is set, and a failure raises NBXInvalidTimeException,
// leaving the fields set before it.
//
// A time is a value used by one thread at a time.
//
// Members in other files: date_time_stream.cpp (the stream forms of dates,
// times and timestamps).
#ifndef SYSTEM_TIME_TIME_H
#define SYSTEM_TIME_TIME_H

#include <cstdint>
#include <ctime>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;
class NBXString;

class NBXTime {
public:
  NBXTime() = default;
  NBXTime(const NBXTime&) = default;
  NBXTime& operator=(const NBXTime&) = default;
  virtual ~NBXTime() = default;

  // The local time of day of time.
  virtual void setTime(std::time_t time);
  // "%.2d:%.2d:%.2d" of hour, minute, second.
  virtual NBXString toString() const;

  // Exactly 8 characters, the numbers at 0-1, 3-4 and 6-7; the separators
  // are not examined.
  void fromString(const NBXString& text);
  void setNow();

  void setHour(int32_t hour);
  void setMinute(int32_t minute);
  void setSecond(int32_t second);
  int32_t getHour() const { return hour_; }
  int32_t getMinute() const { return minute_; }
  int32_t getSecond() const { return second_; }

  // Seconds since midnight.
  int32_t toSeconds() const;
  bool operator==(const NBXTime& other) const;

  // Hour, minute and second as three int32 items; read without range checks.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

protected:
  void setFields(const std::tm& fields);
  void fillFields(std::tm& fields) const;

private:
  int32_t hour_ = 0;
  int32_t minute_ = 0;
  int32_t second_ = 0;
};

std::ostream& operator<<(std::ostream& out, const NBXTime& time);

#endif
