// Helpers shared by NBXDate, NBXTime and NBXTimestamp: field range checks,
// the fixed-position number pieces of their texts, and the local-time
// conversions of the C runtime. Every helper is safe on any thread.
#ifndef SYSTEM_TIME_DATE_TIME_FIELDS_H
#define SYSTEM_TIME_DATE_TIME_FIELDS_H

#include <cstdint>
#include <ctime>
#include <limits>

namespace NBXDateTimeFields {

constexpr int32_t kUnbounded = std::numeric_limits<int32_t>::max();

// The value, when it lies within min to max; else Exception(failure).
template <class Exception>
int32_t checked(int32_t value, int32_t min, int32_t max, const char* failure) {
  if (value < min || value > max) throw Exception(failure);
  return value;
}

// atoi of the count characters of text from start.
int32_t numberAt(const char* text, int start, int count);

// The local calendar fields of a time; false when the C runtime refuses it.
bool toLocal(std::time_t time, std::tm& fields);

// Normalises the fields (daylight saving taken from them) and gives their
// time, or -1 when the C runtime refuses them.
std::time_t toTime(std::tm& fields);

// The current time.
std::time_t now();

}  // namespace NBXDateTimeFields

#endif
