/*
 * Pins down the arithmetic, conversions, stream form and printing of a time kept as a signed
 * 64-bit count of microseconds. Most checks are tables of labelled results compared with exact
 * counts, so rounding and saturation show to the last microsecond. Printing and scaled conversion
 * depend on process-wide settings; the print tests change these and their fixture puts them back.
 */
#include "client/time.h"

#include "tests/support/stream_bytes.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

QVTime us(int64_t count) { return QVTime::fromMicroseconds(count); }

// The result is computed while the table is built, so the label is what identifies a failing
// expression.
struct TimeCase {
  const char* what;
  QVTime result;
  int64_t expected;
};

// Compares raw counts rather than times, which makes a failure show the number of microseconds.
void expectAll(const TimeCase* begin, const TimeCase* end) {
  for (const TimeCase* c = begin; c != end; ++c) {
    EXPECT_EQ(c->result.getMicroseconds(), c->expected) << c->what;
  }
}

// Restores the process-wide settings a test changed.
class TimePrintTest : public ::testing::Test {
protected:
  // Runs after a failed test as well. A leftover scale would break the fromScaledFloat case, which
  // expects 2 to become 50 s, that is 2 * 25.
  ~TimePrintTest() override {
    QVTime::setPrintMode(3);
    QVTime::setTimeScale(25);
  }
};

}  // namespace

TEST(TimeTest, ConstructionsAndConversionsFromSeconds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Fractions are cut, not rounded: 3.3f is slightly below 3.3, about 3.29999995, and gives
  // 3299999, while 0.1f is slightly above 0.1 and gives 100000. The count ends near 9.223e12
  // seconds, so 9.2e12 still fits and 9.3e12 saturates. The large result for 9.2e12f is the exact
  // value of that float, 9200000303104, times a million.
  const TimeCase cases[] = {
      {"default", QVTime(), 0},
      {"int -2", QVTime(-2), -2000000},
      {"int max", QVTime(std::numeric_limits<int>::max()), 2147483647000000},
      {"float 1.5", QVTime(1.5f), 1500000},
      {"float -0.25", QVTime(-0.25f), -250000},
      // 1234.5670166015625 in single precision; the fraction 567,016.625.
      {"float 1234.567", QVTime(1234.567f), 1234567016},
      {"float 0.1", QVTime(0.1f), 100000},
      {"float 3.3", QVTime(3.3f), 3299999},
      {"float 1e-7", QVTime(1e-7f), 0},
      {"float -0", QVTime(-0.0f), 0},
      {"float 9.2e12", QVTime(9.2e12f), 9200000303104000000},
      {"double 1.5", QVTime(1.5), 1500000},
      {"fromSeconds -3", QVTime::fromSeconds(-3), -3000000},
      {"fromScaledFloat 2", QVTime::fromScaledFloat(2.0f), 50000000},
      {"INF", QVTime::INF(), kMax},
      // Hostile values: NaN means no time, the rest saturate.
      {"float NaN", QVTime(nan), 0},
      {"float +inf", QVTime(inf), kMax},
      {"float -inf", QVTime(-inf), kMin},
      {"float 9.3e12, beyond the count", QVTime(9.3e12f), kMax},
      {"float -1e30", QVTime(-1e30f), kMin},
      {"double NaN", QVTime(std::nan("")), 0},
      {"double 1e300, beyond float", QVTime(1e300), kMax},
      {"double -1e300", QVTime(-1e300), kMin},
      {"fromSeconds beyond", QVTime::fromSeconds(kMax / 1000), kMax},
      {"fromSeconds below", QVTime::fromSeconds(kMin / 1000), kMin},
      {"fromScaledFloat beyond", QVTime::fromScaledFloat(9.2e12f), kMax},
  };
  expectAll(std::begin(cases), std::end(cases));
}

TEST(TimeTest, AccessorsTruncateTowardZero) {
  // Rounding down would give -2 here.
  EXPECT_EQ(us(-1500000).getSeconds(), -1);
  EXPECT_EQ(us(1999999).getSeconds(), 1);
  EXPECT_FLOAT_EQ(us(1500000).toFloat(), 1.5f);
  EXPECT_FLOAT_EQ(us(-250000).toFloat(), -0.25f);
  // Single precision steps by about a million seconds at this size, so the comparison allows a few
  // neighbouring floats and the literal's last digits don't matter.
  EXPECT_FLOAT_EQ(us(kMin).toFloat(), -9223372036854.775808f);
  EXPECT_FLOAT_EQ(us(kMax).toFloat(), 9223372036854.775807f);
}

TEST(TimeTest, Arithmetic) {
  QVTime counter = QVTime(5);
  const QVTime before = counter++;
  QVTime down = QVTime(5);
  --down;
  // Products and ratios work in seconds: 0.5 s * 0.5 s is 0.25 s, and 3 s / 2 s is 1.5 s. For 750
  // us / 1500 us the divisor is cut to 1 ms, giving 0.75 s instead of 0.5. A divisor that becomes
  // 0 ms leaves the dividend unchanged. The remainder subtracts the quotient's whole seconds times
  // the divisor: -7 s / 2 s is -3.5, cut to -3, which leaves -1 s. Negating the minimum saturates
  // because its positive counterpart doesn't fit.
  const TimeCase cases[] = {
      {"sum", QVTime(1) + us(5), 1000005},
      {"difference", QVTime(1) - QVTime(3), -2000000},
      {"negation", -QVTime(2), -2000000},
      {"postfix ++ returns the value before", before, 5000000},
      {"postfix ++ adds a second", counter, 6000000},
      {"prefix --", down, 4000000},
      {"product 1.5 s * 2 s", QVTime(1.5f) * QVTime(2), 3000000},
      {"product -1.5 s * 2 s", QVTime(-1.5f) * QVTime(2), -3000000},
      {"product of two negatives", QVTime(-1.5f) * QVTime(-2), 3000000},
      {"product 0.5 s * 0.5 s", QVTime(0.5f) * QVTime(0.5f), 250000},
      {"ratio 3 s / 2 s", QVTime(3) / QVTime(2), 1500000},
      {"ratio 3 s / -2 s", QVTime(3) / QVTime(-2), -1500000},
      // The divisor is taken in whole milliseconds.
      {"ratio 3 s / 500 us is the dividend", QVTime(3) / us(500), 3000000},
      {"ratio 750 us / 1500 us", us(750) / us(1500), 750000},
      {"remainder 7 s % 2 s", QVTime(7) % QVTime(2), 1000000},
      {"remainder -7 s % 2 s", QVTime(-7) % QVTime(2), -1000000},
      {"remainder 7.5 s % 2 s", QVTime(7.5f) % QVTime(2), 1500000},
      // Overflow saturates at the ends of the range.
      {"INF + 1", QVTime::INF() + us(1), kMax},
      {"INF - 1 is ordinary", QVTime::INF() - us(1), kMax - 1},
      {"min - 1", us(kMin) - us(1), kMin},
      {"-min", -us(kMin), kMax},
      {"INF++", ++QVTime(QVTime::INF()), kMax},
      {"min--", --QVTime(us(kMin)), kMin},
      {"INF * 2 s", QVTime::INF() * QVTime(2), kMax},
      {"min * 2 s", us(kMin) * QVTime(2), kMin},
      {"min * -1 s", us(kMin) * QVTime(-1), kMax},
      {"min * 1 s", us(kMin) * QVTime(1), kMin},
      {"INF / 1 ms", QVTime::INF() / us(1000), kMax},
      {"min / -1 ms", us(kMin) / us(-1000), kMax},
      {"min / min", us(kMin) / us(kMin), 1000000},
      // INF / 1 ms saturates; its whole seconds times 1 ms leave the rest.
      {"INF % 1 ms", QVTime::INF() % us(1000), 9214148664817921807},
      {"min % min", us(kMin) % us(kMin), 0},
  };
  expectAll(std::begin(cases), std::end(cases));
}

TEST(TimeTest, Comparisons) {
  EXPECT_LT(QVTime(-1), QVTime());
  EXPECT_GT(QVTime::INF(), QVTime(2147483647));
  EXPECT_LE(QVTime(1), QVTime(1.0f));
  EXPECT_GE(QVTime(1), QVTime(1.0f));
  EXPECT_EQ(QVTime(2), us(2000000));
  EXPECT_NE(QVTime(2), us(2000001));
}

TEST(TimeTest, StreamFormIsOneInt64Item) {
  // Two leading bytes, 0xDA and the item type 0x07, then the count in eight bytes, highest first.
  EXPECT_EQ(written([](NBXPersistentOutputStream& out) { QVTime::INF().write(out); }),
            (Bytes{0xDA, 0x07, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  const Bytes minusOne = {0xDA, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  NBXPersistentInputStreamBuffer in(bufferOf(minusOne));
  // Starts at 5 s so that a read which left the object untouched would be noticed.
  QVTime read(5);
  read.read(in);
  EXPECT_EQ(read, us(-1));
  // An item of type 0x05 with four bytes stands where 0x07 is required, so the read must throw
  // instead of converting it.
  EXPECT_EQ(readFailure({0xDA, 0x05, 0, 0, 0, 1}, [](NBXPersistentInputStream& in) {
              QVTime t;
              t.read(in);
            }).rfind("Persistent read failed", 0),
            0u);
}

TEST_F(TimePrintTest, PrintModes) {
  // Mode 1 divides by the scale, so 50 s at 25 prints 2. Mode 4 does so too before splitting into
  // hours, minutes, seconds and microseconds: 3661 * 25 s plus 25 us becomes 01:01:01:000001. Mode
  // 2 cuts to whole seconds. For INF, 9223372036854 seconds less 2147 * 2^32 leaves the 2077252342
  // printed.
  const struct {
    int mode;
    int scale;
    QVTime time;
    const char* text;
  } cases[] = {
      {3, 25, QVTime(), "0.000000"},
      {3, 25, us(-1500000), "-1.500000"},
      {3, 25, us(1234567016), "1234.567016"},
      // The fields are 32-bit numbers: the seconds of INF wrap.
      {3, 25, QVTime::INF(), "2077252342.775807"},
      {3, 25, us(kMin), "-2077252342.775808"},
      {2, 25, us(-2999999), "-2"},
      {1, 25, QVTime(50), "2.000000"},
      {4, 25, QVTime(3661 * 25) + us(25), "01:01:01:000001"},
      {0, 1, us(-3600000000), "-01:00:00:000000"},
      // A time scale of 0 divides by 1 instead of failing.
      {1, 0, QVTime(3), "3.000000"},
      {4, 0, QVTime(61), "00:01:01:000000"},
      {1, -2, QVTime(4), "-2.000000"},
  };
  for (const auto& c : cases) {
    // Both settings are set for each case before printing, since the text depends on them and not
    // on the time alone.
    QVTime::setPrintMode(c.mode);
    QVTime::setTimeScale(c.scale);
    EXPECT_EQ(printed(c.time), c.text) << "mode " << c.mode << " scale " << c.scale;
  }
}
