// Defined conversions from floating point to narrower numbers, for every
// place that truncates or rounds a double (attribute channel values, parsed
// text, typed assignment).
//
// A plain C++ conversion of a value that the target cannot hold is undefined,
// and such values reach attributes from scripts and from the server ("1e10",
// "nan"). These functions give every input one result instead: a value
// beyond the range saturates at the nearest end of it (infinities too) and a
// NaN gives 0, as a text that is no number does.
//
//   nbxTruncateToInt32(12.9)   // 12
//   nbxTruncateToInt32(-1e10)  // INT32_MIN
//   nbxTruncateToInt32(NAN)    // 0
//
// Pure functions; any thread.
#ifndef BASE_NUMBER_CONVERSION_H
#define BASE_NUMBER_CONVERSION_H

#include <cstdint>

// Truncated toward zero.
int32_t nbxTruncateToInt32(double value);
int64_t nbxTruncateToInt64(double value);

// Value plus nudge, truncated toward zero: how channel values (nudge 0.001,
// so that 2.9999 counts as 3) and some assignments (nudge 0.5) take a double
// as a whole number. A whole number stays itself: the nudge would move a
// negative one toward zero (-4 would give -3).
int32_t nbxNudgedToInt32(double value, double nudge);
int64_t nbxNudgedToInt64(double value, double nudge);

// The nearest float; beyond the float range the infinity of the same sign.
float nbxToFloat(double value);

// Two's-complement wrap-around of a 64-bit sum, product or difference.
int32_t nbxWrapToInt32(int64_t value);

#endif
