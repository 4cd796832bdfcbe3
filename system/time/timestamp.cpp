/*
 * Joins the date and time bases into one value and adds nanoseconds. Setting and parsing go
 * through the bases' checked setters, and the plain text is put together from the bases' texts.
 * The pattern formats take another path: toTm fills and normalises a std::tm, which strftime or
 * wcsftime then prints.
 */
#include "system/time/timestamp.h"

#include "base/string.h"
#include "base/wstring.h"
#include "system/time/date_time_exception.h"
#include "system/time/date_time_fields.h"

#include <cstdlib>
#include <cwchar>
#include <ostream>

using NBXDateTimeFields::checked;
using NBXDateTimeFields::kUnbounded;
using NBXDateTimeFields::numberAt;

namespace {

// strftime and wcsftime write at most this many characters, terminator included.
constexpr size_t kFormatCapacity = 499;

// Simply returning is enough: the refused runtime call then goes on to its error result.
void ignoreInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) {}

// Runs a C runtime formatting call with invalid-parameter reports ignored,
// so a refused format gives 0 characters instead of ending the process.
template <class Call>
size_t withoutInvalidParameterReports(Call call) {
  // The previous handler is put back after the call, so the ignoring one is in force just for the
  // formatting.
  const _invalid_parameter_handler previous = _set_invalid_parameter_handler(&ignoreInvalidParameter);
  const size_t written = call();
  _set_invalid_parameter_handler(previous);
  return written;
}

}  // namespace

void NBXTimestamp::setTime(std::time_t time) {
  std::tm fields;
  if (!NBXDateTimeFields::toLocal(time, fields))
    throw NBXInvalidTimestampException("error get localtime");
  // Both bases have a setFields, so each call must name its base.
  NBXDate::setFields(fields);
  NBXTime::setFields(fields);
  // time_t counts whole seconds; without this line the nanoseconds of the earlier value would
  // stay.
  nanos_ = 0;
}

NBXString NBXTimestamp::toString() const {
  NBXString text = NBXDate::toString() + " " + NBXTime::toString();
  if (nanos_ > 0) text.append(NBXString::format(".%d", nanos_));
  return text;
}

void NBXTimestamp::fromString(const NBXString& text) {
  const int32_t length = text.length();
  // 19 characters are "24.12.2020 12:30:45"; 30 leave room for a separator and ten digits.
  if (length < 19 || length > 30) throw NBXInvalidTimestampException(text.c_str());
  const char* chars = text.c_str();
  setDay(numberAt(chars, 0, 2));
  setMonth(numberAt(chars, 3, 2));
  setYear(numberAt(chars, 6, 4));
  setHour(numberAt(chars, 11, 2));
  setMinute(numberAt(chars, 14, 2));
  setSecond(numberAt(chars, 17, 2));
  // At length 20 there is a separator but no digit after it, so the nanoseconds are 0. The digits
  // count as a whole number, not a fraction: ".5" means 5 nanoseconds.
  setNanos(length >= 21 ? std::atoi(chars + 20) : 0);
}

void NBXTimestamp::setNow() { setTime(NBXDateTimeFields::now()); }

void NBXTimestamp::setNanos(int32_t nanos) {
  nanos_ = checked<NBXInvalidTimestampException>(nanos, 0, kUnbounded, "nanos out of range");
}

std::time_t NBXTimestamp::toTime() const { return NBXDate::toTime() + toSeconds(); }

bool NBXTimestamp::toTm(std::tm& fields) const {
  fields = std::tm{};
  NBXDate::fillFields(fields);
  NBXTime::fillFields(fields);
  fields.tm_isdst = -1;
  // The conversion also fills in the weekday and the day of the year, which patterns such as %a
  // and %j read.
  return NBXDateTimeFields::toTime(fields) != -1;
}

NBXString NBXTimestamp::format(const char* pattern) const {
  std::tm fields;
  if (!toTm(fields)) return NBXString("?");
  char text[kFormatCapacity];
  const size_t length = withoutInvalidParameterReports(
      [&] { return std::strftime(text, sizeof text, pattern, &fields); });
  // A result of 0 does not tell its cause, so a pattern that expands to nothing, such as an empty
  // one, also gives "bad format".
  if (length == 0) return NBXString("bad format");
  return NBXString(text, static_cast<int32_t>(length));
}

NBXWString NBXTimestamp::formatWide(const wchar_t* pattern) const {
  std::tm fields;
  if (!toTm(fields)) return NBXWString(L"?");
  wchar_t text[kFormatCapacity];
  const size_t length = withoutInvalidParameterReports(
      [&] { return std::wcsftime(text, kFormatCapacity, pattern, &fields); });
  if (length == 0) return NBXWString(L"bad format");
  return NBXWString(text, static_cast<int32_t>(length));
}

bool NBXTimestamp::operator==(const NBXTimestamp& other) const {
  return nanos_ == other.nanos_ && NBXTime::operator==(other) && NBXDate::operator==(other);
}

std::ostream& operator<<(std::ostream& out, const NBXTimestamp& timestamp) {
  return out << timestamp.toString();
}
