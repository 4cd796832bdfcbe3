// NBXVec2s: two signed 32-bit integers x and y, the value of the integer
// vector attribute (pixel positions and sizes).
//
// Arithmetic wraps around in 32 bits like the machine's; scaling by a double
// truncates toward zero and saturates (see base/number_conversion.h);
// integer division truncates toward zero, a division by 0 throws
// NBXIllegalArgumentException and the most negative value divided by -1
// wraps to itself.
//
//   NBXVec2s size(640, 480);
//   size *= 0.5;               // [320,240]
//
// A plain value: share one between threads only read-only.
#ifndef OBJECT_ROOT_VEC2S_H
#define OBJECT_ROOT_VEC2S_H

#include <cstdint>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

class NBXVec2s {
public:
  constexpr NBXVec2s() : c_{0, 0} {}
  constexpr NBXVec2s(int32_t x, int32_t y) : c_{x, y} {}

  int32_t x() const { return c_[0]; }
  int32_t y() const { return c_[1]; }
  void get(int32_t& x, int32_t& y) const;
  // Index 0 is x; the caller keeps the index within 0 to 1.
  int32_t operator[](int index) const { return c_[index]; }
  int32_t& operator[](int index) { return c_[index]; }

  bool operator==(const NBXVec2s& o) const { return c_[0] == o.c_[0] && c_[1] == o.c_[1]; }
  bool operator!=(const NBXVec2s& o) const { return !(*this == o); }

  NBXVec2s operator+(const NBXVec2s& o) const;
  NBXVec2s operator-(const NBXVec2s& o) const;
  NBXVec2s operator-() const;
  NBXVec2s operator*(int32_t s) const;
  NBXVec2s operator*(double s) const;
  NBXVec2s operator/(int32_t d) const;
  NBXVec2s& operator+=(const NBXVec2s& o) { return *this = *this + o; }
  NBXVec2s& operator-=(const NBXVec2s& o) { return *this = *this - o; }
  NBXVec2s& operator*=(int32_t s) { return *this = *this * s; }
  NBXVec2s& operator*=(double s) { return *this = *this * s; }
  NBXVec2s& operator/=(int32_t d) { return *this = *this / d; }
  void negate() { *this = -*this; }

  // x1 * x2 + y1 * y2, wrapped to 32 bits.
  int32_t dot(const NBXVec2s& o) const;

  // "[x,y]" in decimal.
  void print(std::ostream& out) const;

  // Two int32 items, x then y.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

private:
  int32_t c_[2];
};

std::ostream& operator<<(std::ostream& out, const NBXVec2s& v);

#endif
