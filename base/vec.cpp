/*
 * Carries out the arithmetic and the text form of the float vectors. Small helpers loop over a
 * plain component array with a count, so one helper serves two, three or four components, and the
 * methods mostly pass in their own array and size. The rules still differ between the types: what
 * isNear compares with the tolerance, how a division is done and what normalize returns. Code
 * moved from one type to another can therefore give other results.
 */
#include "base/vec.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

float dotOf(const float* a, const float* b, int n) {
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

float squaredDistance(const float* a, const float* b, int n) {
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

void scale(float* c, int n, float factor) {
  for (int i = 0; i < n; ++i) c[i] *= factor;
}

// Zero is not special here: with IEEE floats a component of 0 becomes an infinity with the sign of
// that zero.
void reciprocal(float* c, int n) {
  for (int i = 0; i < n; ++i) c[i] = 1 / c[i];
}

// The text form always uses the stream's default float format, whatever the
// caller left set on the stream.
void printComponents(std::ostream& out, const float* c, int n) {
  // Setting the flags to dec alone also clears fixed, scientific and showpos; the old values are
  // kept for the restore at the end.
  const std::ios_base::fmtflags flags = out.flags(std::ios_base::dec);
  const std::streamsize precision = out.precision(6);
  // A width left by the caller would otherwise pad the opening bracket. It is not put back, since
  // a stream drops it after one formatted output anyway.
  out.width(0);
  out << '[';
  for (int i = 0; i < n; ++i) {
    if (i > 0) out << ',';
    out << c[i];
  }
  out << ']';
  out.precision(precision);
  out.flags(flags);
}

}  // namespace

// ---- NBXVec2f ----

NBXVec2f::NBXVec2f(const NBXVec4f& v) : c_{v.x() / v.w(), v.y() / v.w()} {}

void NBXVec2f::get(float& x, float& y) const {
  x = c_[0];
  y = c_[1];
}

void NBXVec2f::copyTo(float* out) const { std::copy(c_, c_ + 2, out); }

float NBXVec2f::dot(const NBXVec2f& o) const { return dotOf(c_, o.c_, 2); }

void NBXVec2f::takeMin(const NBXVec2f& o) {
  for (int i = 0; i < 2; ++i) c_[i] = std::min(c_[i], o.c_[i]);
}

void NBXVec2f::takeMax(const NBXVec2f& o) {
  for (int i = 0; i < 2; ++i) c_[i] = std::max(c_[i], o.c_[i]);
}

void NBXVec2f::reciprocate() { reciprocal(c_, 2); }

void NBXVec2f::round() {
  // Halves go up, not away from zero: 2.5 becomes 3, but -2.5 becomes -2.
  for (float& c : c_) c = std::floor(c + 0.5f);
}

bool NBXVec2f::isNear(const NBXVec2f& o, float tolerance) const {
  // The comparison is strict, so with a tolerance of 0 even equal vectors are not near.
  return tolerance > squaredDistance(c_, o.c_, 2);
}

void NBXVec2f::print(std::ostream& out) const { printComponents(out, c_, 2); }

NBXVec2f operator-(const NBXVec2f& a, const NBXVec2f& b) {
  return NBXVec2f(a.x() - b.x(), a.y() - b.y());
}

// ---- NBXVec3f ----

NBXVec3f::NBXVec3f(const NBXVec4f& v) : c_{v.x(), v.y(), v.z()} { scale(c_, 3, 1 / v.w()); }

void NBXVec3f::get(float& x, float& y, float& z) const {
  x = c_[0];
  y = c_[1];
  z = c_[2];
}

void NBXVec3f::copyTo(float* out) const { std::copy(c_, c_ + 3, out); }

float NBXVec3f::dot(const NBXVec3f& o) const { return dotOf(c_, o.c_, 3); }

NBXVec3f NBXVec3f::cross(const NBXVec3f& o) const {
  const float x = c_[0], y = c_[1], z = c_[2];
  // Right-handed: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping the operands flips the sign.
  return NBXVec3f(y * o.z() - z * o.y(), o.x() * z - x * o.z(), x * o.y() - o.x() * y);
}

NBXVec3f& NBXVec3f::operator*=(float s) {
  scale(c_, 3, s);
  return *this;
}

NBXVec3f& NBXVec3f::operator/=(float s) { return *this *= 1 / s; }

float NBXVec3f::normalize() {
  const float length = std::sqrt(squaredLength());
  // The guard avoids 1 / 0, which would turn the zero vector into NaNs.
  if (length != 0) scale(c_, 3, 1 / length);
  return length;
}

void NBXVec3f::reciprocate() { reciprocal(c_, 3); }

bool NBXVec3f::isNear(const NBXVec3f& o, float tolerance) const {
  // Because of the root, a tolerance of 0.1 here is a distance of 0.1; in the other two types it
  // is a distance of about 0.316.
  return tolerance > std::sqrt(squaredDistance(c_, o.c_, 3));
}

NBXVec3f NBXVec3f::dominantAxis() const {
  const float x = c_[0], y = c_[1], z = c_[2];
  // The strict tests settle ties: (2,2,1) fails x > y and gives the y axis. Signs count, so
  // (-5,-1,-2) also gives y, although x is larger in magnitude.
  if (x > y) return x > z ? NBXVec3f(1, 0, 0) : NBXVec3f(0, 0, 1);
  return y > z ? NBXVec3f(0, 1, 0) : NBXVec3f(0, 0, 1);
}

void NBXVec3f::print(std::ostream& out) const { printComponents(out, c_, 3); }

NBXVec3f operator-(const NBXVec3f& a, const NBXVec3f& b) {
  return NBXVec3f(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}

NBXVec3f operator*(const NBXVec3f& v, float s) {
  NBXVec3f product = v;
  return product *= s;
}

NBXVec3f operator*(float s, const NBXVec3f& v) { return v * s; }

// ---- NBXVec4f ----

void NBXVec4f::get(float& x, float& y, float& z, float& w) const {
  x = c_[0];
  y = c_[1];
  z = c_[2];
  w = c_[3];
}

void NBXVec4f::copyTo(float* out) const { std::copy(c_, c_ + 4, out); }

float NBXVec4f::dot(const NBXVec4f& o) const { return dotOf(c_, o.c_, 4); }

NBXVec4f NBXVec4f::operator*(float s) const {
  NBXVec4f product = *this;
  scale(product.c_, 4, s);
  return product;
}

NBXVec4f NBXVec4f::operator/(float s) const { return *this * (1 / s); }

NBXVec4f& NBXVec4f::operator/=(float s) {
  for (float& c : c_) c /= s;
  return *this;
}

void NBXVec4f::normalize() {
  const float length = std::sqrt(squaredLength());
  if (length != 0) *this /= length;
}

NBXVec4f NBXVec4f::normalizedByXYZ() const {
  const float squaredXYZ = dotOf(c_, c_, 3);
  // Besides avoiding a division by zero, the early return spares a vector that already has unit
  // length any rounding. Otherwise w is scaled too: (3,4,0,10) has the squared length 25 and
  // becomes (0.6,0.8,0,2).
  if (squaredXYZ == 0 || squaredXYZ == 1) return *this;
  return *this * (1 / std::sqrt(squaredXYZ));
}

bool NBXVec4f::isNear(const NBXVec4f& o, float tolerance) const {
  return tolerance > squaredDistance(c_, o.c_, 4);
}

void NBXVec4f::print(std::ostream& out) const { printComponents(out, c_, 4); }

NBXVec4f operator-(const NBXVec4f& a, const NBXVec4f& b) {
  return NBXVec4f(a.x() - b.x(), a.y() - b.y(), a.z() - b.z(), a.w() - b.w());
}
