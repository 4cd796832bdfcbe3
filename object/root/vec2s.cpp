/*
 * Does componentwise arithmetic on pairs of 32-bit integers and moves them to text and to and from
 * persistent streams. The integer operations widen to 64 bits first, so that the signed
 * computation cannot overflow, and then narrow through nbxWrapToInt32; scaling by a double narrows
 * through nbxTruncateToInt32 instead. write and read must keep the same item order.
 */
#include "object/root/vec2s.h"

#include "base/exception.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <ostream>

void NBXVec2s::get(int32_t& x, int32_t& y) const {
  x = c_[0];
  y = c_[1];
}

NBXVec2s NBXVec2s::operator+(const NBXVec2s& o) const {
  return NBXVec2s(nbxWrapToInt32(int64_t{c_[0]} + o.c_[0]), nbxWrapToInt32(int64_t{c_[1]} + o.c_[1]));
}

NBXVec2s NBXVec2s::operator-(const NBXVec2s& o) const {
  return NBXVec2s(nbxWrapToInt32(int64_t{c_[0]} - o.c_[0]), nbxWrapToInt32(int64_t{c_[1]} - o.c_[1]));
}

NBXVec2s NBXVec2s::operator-() const {
  return NBXVec2s(nbxWrapToInt32(-int64_t{c_[0]}), nbxWrapToInt32(-int64_t{c_[1]}));
}

NBXVec2s NBXVec2s::operator*(int32_t s) const {
  return NBXVec2s(nbxWrapToInt32(int64_t{c_[0]} * s), nbxWrapToInt32(int64_t{c_[1]} * s));
}

NBXVec2s NBXVec2s::operator*(double s) const {
  return NBXVec2s(nbxTruncateToInt32(c_[0] * s), nbxTruncateToInt32(c_[1] * s));
}

NBXVec2s NBXVec2s::operator/(int32_t d) const {
  if (d == 0) throw NBXIllegalArgumentException("division of a vector by 0");
  // Widening matters for one case: -2147483648 / -1 overflows in 32 bits, while here the quotient
  // 2147483648 is representable and then wraps.
  return NBXVec2s(nbxWrapToInt32(int64_t{c_[0]} / d), nbxWrapToInt32(int64_t{c_[1]} / d));
}

int32_t NBXVec2s::dot(const NBXVec2s& o) const {
  // Each product fits in 64 bits, their sum may not: add them unsigned.
  const uint64_t sum = static_cast<uint64_t>(int64_t{c_[0]} * o.c_[0]) +
                       static_cast<uint64_t>(int64_t{c_[1]} * o.c_[1]);
  // The mask keeps just the bits that survive the wrap and makes the cast to int64_t fit.
  // [65536,1] dot [65536,3] sums to 4294967299, which gives 3.
  return nbxWrapToInt32(static_cast<int64_t>(sum & 0xFFFFFFFFu));
}

void NBXVec2s::print(std::ostream& out) const { out << '[' << c_[0] << ',' << c_[1] << ']'; }

void NBXVec2s::write(NBXPersistentOutputStream& out) const {
  out.writeInt32(c_[0]);
  out.writeInt32(c_[1]);
}

void NBXVec2s::read(NBXPersistentInputStream& in) {
  c_[0] = in.readInt32();
  c_[1] = in.readInt32();
}

std::ostream& operator<<(std::ostream& out, const NBXVec2s& v) {
  v.print(out);
  return out;
}
