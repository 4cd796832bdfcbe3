// Small vectors of two, three and four single-precision floats: positions,
// sizes, tangents, directions and colours.
//
// They are plain values: copies are plain copies and no operation allocates.
// Their text form is "[x,y]", "[x,y,z]" or "[x,y,z,w]", each component as the
// standard stream prints a float by default (six significant digits):
//
//   NBXVec3f(1, 2.5f, -3).print(out);  // [1,2.5,-3]
//
// A vector is a value: share one between threads only read-only.
//
// Members in other files: vec_stream.cpp (the stream forms).
#ifndef BASE_VEC_H
#define BASE_VEC_H

#include <cstdint>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;
class NBXVec4f;

class NBXVec2f {
public:
  constexpr NBXVec2f() : c_{0, 0} {}
  constexpr NBXVec2f(float x, float y) : c_{x, y} {}
  // (x / w, y / w)
  explicit NBXVec2f(const NBXVec4f& v);
  static NBXVec2f fromInt(int32_t x, int32_t y) {
    return NBXVec2f(static_cast<float>(x), static_cast<float>(y));
  }

  float x() const { return c_[0]; }
  float y() const { return c_[1]; }
  void get(float& x, float& y) const;
  // Index 0 is x; the caller keeps the index within 0 to 1.
  float operator[](int index) const { return c_[index]; }
  float& operator[](int index) { return c_[index]; }
  void copyTo(float* out) const;

  float dot(const NBXVec2f& o) const;
  // Each component becomes the smaller (takeMin) or larger (takeMax) of the two.
  void takeMin(const NBXVec2f& o);
  void takeMax(const NBXVec2f& o);
  void reciprocate();
  // Each component becomes floor(c + 0.5).
  void round();
  // The tolerance is compared with the squared distance.
  bool isNear(const NBXVec2f& o, float tolerance) const;

  void print(std::ostream& out) const;
  // One float item per component, x first.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

private:
  float c_[2];
};

class NBXVec3f {
public:
  constexpr NBXVec3f() : c_{0, 0, 0} {}
  constexpr NBXVec3f(float x, float y, float z) : c_{x, y, z} {}
  // The components multiplied by 1 / w.
  explicit NBXVec3f(const NBXVec4f& v);

  float x() const { return c_[0]; }
  float y() const { return c_[1]; }
  float z() const { return c_[2]; }
  void get(float& x, float& y, float& z) const;
  // Index 0 is x; the caller keeps the index within 0 to 2.
  float operator[](int index) const { return c_[index]; }
  float& operator[](int index) { return c_[index]; }
  void copyTo(float* out) const;

  float dot(const NBXVec3f& o) const;
  NBXVec3f cross(const NBXVec3f& o) const;
  NBXVec3f& operator*=(float s);
  // Multiplies by 1 / s.
  NBXVec3f& operator/=(float s);
  float squaredLength() const { return dot(*this); }
  // Scales to length 1 and returns the old length; the zero vector stays.
  float normalize();
  void reciprocate();
  // The tolerance is compared with the distance itself (not its square).
  bool isNear(const NBXVec3f& o, float tolerance) const;
  // The unit vector along the axis with the largest signed component; ties
  // go to the later axis.
  NBXVec3f dominantAxis() const;

  void print(std::ostream& out) const;
  // One float item per component, x first.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

private:
  float c_[3];
};

class NBXVec4f {
public:
  constexpr NBXVec4f() : c_{0, 0, 0, 0} {}
  constexpr NBXVec4f(float x, float y, float z, float w) : c_{x, y, z, w} {}
  NBXVec4f(const NBXVec3f& v, float w) : c_{v.x(), v.y(), v.z(), w} {}
  // (a.x, a.y, b.x, b.y)
  NBXVec4f(const NBXVec2f& a, const NBXVec2f& b) : c_{a.x(), a.y(), b.x(), b.y()} {}

  float x() const { return c_[0]; }
  float y() const { return c_[1]; }
  float z() const { return c_[2]; }
  float w() const { return c_[3]; }
  void get(float& x, float& y, float& z, float& w) const;
  // Index 0 is x; the caller keeps the index within 0 to 3.
  float operator[](int index) const { return c_[index]; }
  float& operator[](int index) { return c_[index]; }
  void copyTo(float* out) const;

  float dot(const NBXVec4f& o) const;
  NBXVec4f operator*(float s) const;
  // The new vector is multiplied by 1 / s, the in-place form divides by s.
  NBXVec4f operator/(float s) const;
  NBXVec4f& operator/=(float s);
  float squaredLength() const { return dot(*this); }
  // Divides by the four-component length; the zero vector stays.
  void normalize();
  // All four components scaled by 1 / (length of x, y, z); an unchanged copy
  // when the squared length of x, y, z is exactly 0 or exactly 1.
  NBXVec4f normalizedByXYZ() const;
  // The tolerance is compared with the squared distance.
  bool isNear(const NBXVec4f& o, float tolerance) const;

  void print(std::ostream& out) const;
  // One float item per component, x first.
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

private:
  float c_[4];
};

NBXVec2f operator-(const NBXVec2f& a, const NBXVec2f& b);
NBXVec3f operator-(const NBXVec3f& a, const NBXVec3f& b);
NBXVec4f operator-(const NBXVec4f& a, const NBXVec4f& b);

NBXVec3f operator*(const NBXVec3f& v, float s);
NBXVec3f operator*(float s, const NBXVec3f& v);

#endif
