/*
 * Converts times of day to and from text, time_t and std::tm. Text and clock times pass through
 * the range-checking setters in the order hour, minute, second; a derived timestamp reuses
 * setFields and fillFields for its time part.
 */
#include "system/time/time.h"

#include "base/string.h"
#include "system/time/date_time_exception.h"
#include "system/time/date_time_fields.h"

#include <ostream>

using NBXDateTimeFields::checked;
using NBXDateTimeFields::numberAt;

void NBXTime::setTime(std::time_t time) {
  std::tm fields;
  if (!NBXDateTimeFields::toLocal(time, fields))
    throw NBXInvalidTimeException("error get localtime");
  setFields(fields);
}

NBXString NBXTime::toString() const {
  return NBXString::format("%.2d:%.2d:%.2d", hour_, minute_, second_);
}

void NBXTime::fromString(const NBXString& text) {
  if (text.length() != 8) throw NBXInvalidTimeException(text.c_str());
  // Each piece is checked and stored before the next is read: "12:99:00" sets the hour to 12, then
  // throws with the old minute and second in place.
  setHour(numberAt(text.c_str(), 0, 2));
  setMinute(numberAt(text.c_str(), 3, 2));
  setSecond(numberAt(text.c_str(), 6, 2));
}

void NBXTime::setNow() { setTime(NBXDateTimeFields::now()); }

void NBXTime::setHour(int32_t hour) {
  hour_ = checked<NBXInvalidTimeException>(hour, 0, 23, "hour out of range");
}

void NBXTime::setMinute(int32_t minute) {
  minute_ = checked<NBXInvalidTimeException>(minute, 0, 59, "minute out of range");
}

void NBXTime::setSecond(int32_t second) {
  // The limit 61 matches the range the C standard long gave tm_sec, so setFields accepts a leap
  // second.
  second_ = checked<NBXInvalidTimeException>(second, 0, 61, "second out of range");
}

// 12:30:45 gives (12 * 60 + 30) * 60 + 45 = 45045.
int32_t NBXTime::toSeconds() const { return (hour_ * 60 + minute_) * 60 + second_; }

bool NBXTime::operator==(const NBXTime& other) const {
  return hour_ == other.hour_ && minute_ == other.minute_ && second_ == other.second_;
}

void NBXTime::setFields(const std::tm& fields) {
  setHour(fields.tm_hour);
  setMinute(fields.tm_min);
  setSecond(fields.tm_sec);
}

void NBXTime::fillFields(std::tm& fields) const {
  fields.tm_hour = hour_;
  fields.tm_min = minute_;
  fields.tm_sec = second_;
}

std::ostream& operator<<(std::ostream& out, const NBXTime& time) { return out << time.toString(); }
