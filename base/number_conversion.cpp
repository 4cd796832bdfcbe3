#include "base/number_conversion.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Truncates value into the range of Integer; the bounds are compared as
// doubles: the lower is exact, the upper is 2^(bits - 1), the first value
// beyond the range.
template <class Integer>
Integer truncateSaturated(double value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= -static_cast<double>(Limits::min())) return Limits::max();
  return static_cast<Integer>(value);
}

template <class Integer>
Integer nudgedToInteger(double value, double nudge) {
  return truncateSaturated<Integer>(value == std::trunc(value) ? value : value + nudge);
}

}  // namespace

int32_t nbxNudgedToInt32(double value, double nudge) {
  return nudgedToInteger<int32_t>(value, nudge);
}

int64_t nbxNudgedToInt64(double value, double nudge) {
  return nudgedToInteger<int64_t>(value, nudge);
}

int32_t nbxTruncateToInt32(double value) { return truncateSaturated<int32_t>(value); }

int64_t nbxTruncateToInt64(double value) { return truncateSaturated<int64_t>(value); }

float nbxToFloat(double value) {
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

int32_t nbxWrapToInt32(int64_t value) {
  // Unsigned arithmetic wraps by definition; the conversion back is the
  // two's-complement one.
  const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(value));
  return low <= static_cast<uint32_t>(INT32_MAX) ? static_cast<int32_t>(low)
                                                 : static_cast<int32_t>(low - 0x80000000u) + INT32_MIN;
}
