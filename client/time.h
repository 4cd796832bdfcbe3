// QVTime: the time value of the animation model, a signed 64-bit count of
// microseconds. Keyframe times, the offset, skip and end of start options and
// the times of the stop and accelerate commands are QVTimes; INF (the largest
// count) stands for an open end.
//
//   QVTime half(0.5f);                        // 500,000 us
//   QVTime ratio = QVTime(3) / QVTime(2);     // 1.5 s, "1.500000"
//   QVTime::fromMicroseconds(-1500000).print(out);   // "-1.500000"
//
// Scripts give times as float seconds, so the float conversions are part of
// the contract, digit for digit: the fraction is taken in single precision
// (3.3f gives 3,299,999 us). Every result is defined: a NaN gives 0, and a
// value beyond the 64-bit range (infinities too) and every overflowing
// operation saturate at the nearest end of that range, INF above. The ratio
// keeps its millisecond divisor: a divisor under one millisecond returns the
// dividend, and the smooth tangents of client animations depend on exactly
// that. Printed fields are 32-bit numbers, so very large times print wrapped.
//
// Threads: a value used by one thread at a time. The time scale and the
// print mode are process-wide settings that nothing in the system changes;
// every text form uses print mode 3.
#ifndef CLIENT_TIME_H
#define CLIENT_TIME_H

#include <cstdint>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

class QVTime {
public:
  static constexpr int64_t kMicrosecondsPerSecond = 1000000;

  QVTime() = default;
  // Whole seconds.
  explicit QVTime(int seconds);
  // Float seconds, converted as described above.
  explicit QVTime(float seconds);
  // Narrowed to float first (beyond the float range to an infinity), then
  // as the float; so that QVTime(1.5) means what it says.
  explicit QVTime(double seconds);

  static QVTime fromMicroseconds(int64_t count);
  static QVTime fromSeconds(int64_t seconds);
  // The time scale times the count of QVTime(seconds).
  static QVTime fromScaledFloat(float seconds);
  static QVTime INF();

  int64_t getMicroseconds() const { return count_; }
  // Truncated toward zero.
  int64_t getSeconds() const { return count_ / kMicrosecondsPerSecond; }
  // Whole seconds and the microseconds, each in single precision.
  float toFloat() const;

  // Initially 25.
  static void setTimeScale(int32_t scale);
  // Initially 3; 2 whole seconds, 1 scaled seconds, others scaled
  // "hh:mm:ss:uuuuuu".
  static void setPrintMode(int32_t mode);

  bool operator==(QVTime other) const { return count_ == other.count_; }
  bool operator!=(QVTime other) const { return count_ != other.count_; }
  bool operator<(QVTime other) const { return count_ < other.count_; }
  bool operator<=(QVTime other) const { return count_ <= other.count_; }
  bool operator>(QVTime other) const { return count_ > other.count_; }
  bool operator>=(QVTime other) const { return count_ >= other.count_; }

  QVTime operator+(QVTime other) const;
  QVTime operator-(QVTime other) const;
  QVTime operator-() const;
  QVTime& operator+=(QVTime other) { return *this = *this + other; }
  QVTime& operator-=(QVTime other) { return *this = *this - other; }
  // One second more or less.
  QVTime& operator++();
  QVTime& operator--();
  QVTime operator++(int);
  QVTime operator--(int);

  // The product of the two values read as seconds (1.5 s * 2 s = 3 s),
  // without the overflow of multiplying the counts.
  QVTime operator*(QVTime other) const;
  // The ratio as seconds (3 s / 2 s = 1.5 s), the divisor taken in whole
  // milliseconds; under one millisecond the result is this value unchanged.
  QVTime operator/(QVTime other) const;
  // What remains after the whole number of other contained in this value,
  // with the sign of this value (-7 s % 2 s = -1 s).
  QVTime operator%(QVTime other) const;

  // One int64 item.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

  // By the print mode; mode 3 gives "-1.500000".
  void print(std::ostream& out) const;

private:
  int64_t count_ = 0;
};

std::ostream& operator<<(std::ostream& out, QVTime time);

#endif
