#include "system/time/date_time_fields.h"

#include <cstdlib>
#include <string>

// The 64-bit C runtime calls, whatever width time_t has.
static_assert(sizeof(std::time_t) == sizeof(__time64_t), "time_t must be 64-bit");

namespace NBXDateTimeFields {

int32_t numberAt(const char* text, int start, int count) {
  return std::atoi(std::string(text + start, count).c_str());
}

bool toLocal(std::time_t time, std::tm& fields) {
  const __time64_t time64 = time;
  // The C runtime keeps this result per thread; it is copied at once.
  const std::tm* local = _localtime64(&time64);
  if (!local) return false;
  fields = *local;
  return true;
}

std::time_t toTime(std::tm& fields) { return _mktime64(&fields); }

std::time_t now() { return _time64(nullptr); }

}  // namespace NBXDateTimeFields
