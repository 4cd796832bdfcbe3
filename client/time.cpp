/*
 * Implements a time as a signed 64-bit count of microseconds. Sums, products and scalings are
 * worked out in 128 bits and then clamped, so a result out of range stops at the nearest end
 * instead of wrapping. Two process-wide settings act only at the edges: the scale multiplies in
 * fromScaledFloat and divides in some print modes, and the print mode picks the text form.
 * Changing either leaves existing counts as they are.
 */
#include "client/time.h"

#include "base/number_conversion.h"
#include "base/string.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

using Int128 = __int128;

constexpr int64_t kPerSecond = QVTime::kMicrosecondsPerSecond;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Relaxed atomics: plain settings, but no data race if a thread ever sets one.
std::atomic<int32_t> timeScale{25};
// print has cases for 1, 2 and 3; any other number selects the clock form.
std::atomic<int32_t> printMode{3};

// The upper end is also the count of INF, so a sum that overflows upwards equals INF, and INF plus
// one second stays INF.
int64_t saturated(Int128 count) {
  if (count > kMax) return kMax;
  if (count < kMin) return kMin;
  return static_cast<int64_t>(count);
}

// |count| without the overflow of negating the smallest count.
uint64_t magnitude(int64_t count) {
  // Unsigned subtraction wraps by definition, so the smallest count gives 2^63, which int64_t
  // could not hold.
  return count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
}

int64_t secondsToCount(float seconds) {
  if (std::isnan(seconds)) return 0;
  const int sign = seconds >= 0 ? 1 : -1;
  const float a = std::fabs(seconds);
  // 2^63 seconds is far beyond every count; below it the truncation is exact.
  if (a >= 9223372036854775808.0f) return sign > 0 ? kMax : kMin;
  const int64_t whole = static_cast<int64_t>(a);
  // In single precision, as the contract says: 3.3f gives 299,999.
  const float fraction = (a - static_cast<float>(whole)) * 1e6f;
  const int32_t fractionCount = static_cast<int32_t>(fraction);
  return saturated((static_cast<Int128>(whole) * kPerSecond + fractionCount) * sign);
}

// The divisor of the scaled print modes; a scale of 0 divides by 1.
int32_t printDivisor() {
  const int32_t scale = timeScale.load(std::memory_order_relaxed);
  return scale == 0 ? 1 : scale;
}

// "%d.%06d" of seconds and microseconds, each as a 32-bit number.
void printSeconds(std::ostream& out, Int128 count) {
  out << NBXString::format("%d.%06d", nbxWrapToInt32(static_cast<int64_t>(count / kPerSecond)),
                           nbxWrapToInt32(static_cast<int64_t>(count % kPerSecond)));
}

// Hours are not folded into days. A count of 3,661,000,005 is 3,661 seconds or 61 full minutes,
// and prints "01:01:01:000005".
void printClock(std::ostream& out, Int128 count) {
  const Int128 seconds = count / kPerSecond;
  const Int128 minutes = seconds / 60;
  out << NBXString::format("%02d:%02d:%02d:%06d", nbxWrapToInt32(static_cast<int64_t>(minutes / 60)),
                           static_cast<int>(minutes % 60), static_cast<int>(seconds % 60),
                           static_cast<int>(count % kPerSecond));
}

}  // namespace

QVTime::QVTime(int seconds) : count_(static_cast<int64_t>(seconds) * kPerSecond) {}

QVTime::QVTime(float seconds) : count_(secondsToCount(seconds)) {}

// Passing through float leaves about seven significant digits of the double.
QVTime::QVTime(double seconds) : count_(secondsToCount(nbxToFloat(seconds))) {}

QVTime QVTime::fromMicroseconds(int64_t count) {
  QVTime time;
  time.count_ = count;
  return time;
}

QVTime QVTime::fromSeconds(int64_t seconds) {
  return fromMicroseconds(saturated(static_cast<Int128>(seconds) * kPerSecond));
}

// Converts first and scales the count afterwards, clamping at both steps. With the initial scale
// of 25, 2.0f becomes 50,000,000, which print mode 1 divides back to "2.000000".
QVTime QVTime::fromScaledFloat(float seconds) {
  const int32_t scale = timeScale.load(std::memory_order_relaxed);
  return fromMicroseconds(saturated(static_cast<Int128>(secondsToCount(seconds)) * scale));
}

QVTime QVTime::INF() { return fromMicroseconds(kMax); }

// Whole seconds and the rest are converted apart, because the rest, below a million, fits a float
// exactly while a large count would not.
float QVTime::toFloat() const {
  const uint64_t a = magnitude(count_);
  const float seconds = static_cast<float>(a / kPerSecond);
  const float fraction = static_cast<float>(a % kPerSecond) / 1e6f;
  return count_ < 0 ? -seconds - fraction : seconds + fraction;
}

void QVTime::setTimeScale(int32_t scale) { timeScale.store(scale, std::memory_order_relaxed); }

void QVTime::setPrintMode(int32_t mode) { printMode.store(mode, std::memory_order_relaxed); }

QVTime QVTime::operator+(QVTime other) const {
  return fromMicroseconds(saturated(static_cast<Int128>(count_) + other.count_));
}

QVTime QVTime::operator-(QVTime other) const {
  return fromMicroseconds(saturated(static_cast<Int128>(count_) - other.count_));
}

// Negating the smallest count gives 2^63, which is clamped to the largest.
QVTime QVTime::operator-() const { return fromMicroseconds(saturated(-static_cast<Int128>(count_))); }

// The step is a whole second, not one microsecond.
QVTime& QVTime::operator++() { return *this += fromMicroseconds(kPerSecond); }

QVTime& QVTime::operator--() { return *this -= fromMicroseconds(kPerSecond); }

QVTime QVTime::operator++(int) {
  QVTime before = *this;
  ++*this;
  return before;
}

QVTime QVTime::operator--(int) {
  QVTime before = *this;
  --*this;
  return before;
}

// Multiplies as seconds, with the second factor split so that only the product of the two
// fractions needs dividing. 1.5 s times 2.5 s is 500,000 + 250,000 + 3,000,000 = 3,750,000. The
// sign is applied last, so the truncation goes towards zero.
QVTime QVTime::operator*(QVTime other) const {
  const uint64_t a = magnitude(count_);
  const uint64_t b = magnitude(other.count_);
  const uint64_t aSeconds = a / kPerSecond, aMicros = a % kPerSecond;
  const uint64_t bSeconds = b / kPerSecond, bMicros = b % kPerSecond;
  // 128 bits hold every partial product; only the sum may leave 64 bits.
  const Int128 product = static_cast<Int128>(bMicros) * aSeconds +
                         static_cast<Int128>(bMicros) * aMicros / kPerSecond +
                         static_cast<Int128>(bSeconds) * a;
  const bool negative = (count_ < 0) != (other.count_ < 0);
  return fromMicroseconds(saturated(negative ? -product : product));
}

// The divisor counts in whole milliseconds: 3 s by 2 s is 3,000,000 * 1000 / 2000 = 1,500,000. A
// divisor shorter than a millisecond, zero included, returns the dividend unchanged, which also
// keeps the division below from dividing by zero.
QVTime QVTime::operator/(QVTime other) const {
  const int64_t milliseconds = other.count_ / 1000;
  if (milliseconds == 0) return *this;
  return fromMicroseconds(saturated(static_cast<Int128>(count_) * 1000 / milliseconds));
}

QVTime QVTime::operator%(QVTime other) const {
  return *this - fromSeconds((*this / other).getSeconds()) * other;
}

void QVTime::write(NBXPersistentOutputStream& out) const { out.writeInt64(count_); }

void QVTime::read(NBXPersistentInputStream& in) { count_ = in.readInt64(); }

void QVTime::print(std::ostream& out) const {
  // The sign is written apart because whole seconds alone would lose it: -500,000 has 0 of them,
  // yet prints "-0.500000" in mode 3.
  if (count_ < 0) out << '-';
  const Int128 t = magnitude(count_);
  switch (printMode.load(std::memory_order_relaxed)) {
    case 3:
      printSeconds(out, t);
      break;
    case 2:
      out << nbxWrapToInt32(static_cast<int64_t>(t / kPerSecond));
      break;
    case 1:
      printSeconds(out, t / printDivisor());
      break;
    default:
      printClock(out, t / printDivisor());
      break;
  }
}

std::ostream& operator<<(std::ostream& out, QVTime time) {
  time.print(out);
  return out;
}
