/*
 * Converts dates to and from text, time_t and std::tm. Text and clock times enter through the
 * three range-checking setters, in the order day, month, year; toTime goes the other way through
 * fillFields.
 */
#include "system/time/date.h"

#include "base/string.h"
#include "system/time/date_time_exception.h"
#include "system/time/date_time_fields.h"

#include <cstdio>
#include <ostream>

using NBXDateTimeFields::checked;
using NBXDateTimeFields::kUnbounded;

void NBXDate::setTime(std::time_t time) {
  std::tm fields;
  if (!NBXDateTimeFields::toLocal(time, fields))
    throw NBXInvalidDateException("error get localtime");
  setFields(fields);
}

NBXString NBXDate::toString() const { return NBXString::format("%.2d.%.2d.%d", day_, month_, year_); }

void NBXDate::fromString(const NBXString& text) {
  // Into locals first: a text of fewer numbers leaves the date unchanged.
  int day, month, year;
  // Parsing stops after the third number, so text that follows the year is ignored.
  if (std::sscanf(text.c_str(), "%d.%d.%d", &day, &month, &year) < 3)
    throw NBXInvalidDateException(text.c_str());
  setDay(day);
  setMonth(month);
  setYear(year);
}

void NBXDate::setNow() { setTime(NBXDateTimeFields::now()); }

void NBXDate::setDay(int32_t day) {
  day_ = checked<NBXInvalidDateException>(day, 1, 31, "day out of range");
}

void NBXDate::setMonth(int32_t month) {
  month_ = checked<NBXInvalidDateException>(month, 1, 12, "month out of range");
}

void NBXDate::setYear(int32_t year) {
  year_ = checked<NBXInvalidDateException>(year, 0, kUnbounded, "year out of range");
}

std::time_t NBXDate::toTime() const {
  std::tm fields{};
  fillFields(fields);
  // With -1 the C runtime works out daylight saving for that date; the 0 left by the initialiser
  // would mean standard time and move a summer midnight by an hour.
  fields.tm_isdst = -1;
  return NBXDateTimeFields::toTime(fields);
}

bool NBXDate::isValid() const { return day_ != 0 && month_ != 0 && year_ != 0; }

bool NBXDate::operator==(const NBXDate& other) const {
  return day_ == other.day_ && month_ == other.month_ && year_ == other.year_;
}

void NBXDate::setFields(const std::tm& fields) {
  setDay(fields.tm_mday);
  // std::tm counts months from 0 and years from 1900: December 2020 arrives as 11 and 120.
  setMonth(fields.tm_mon + 1);
  setYear(fields.tm_year + 1900);
}

void NBXDate::fillFields(std::tm& fields) const {
  fields.tm_mday = day_;
  fields.tm_mon = month_ - 1;
  fields.tm_year = year_ - 1900;
}

std::ostream& operator<<(std::ostream& out, const NBXDate& date) { return out << date.toString(); }
