// Tangent completion of a channel read from a stream: every LINEAR or SMOOTH
// side gets the tangent its neighbours give it, so that a read channel has
// usable tangents whatever the writer sent. Everything is computed in single
// precision, angles through atanf, cosf and sinf.
#include "client/animation/animation_channel.h"

#include <cmath>

namespace {

using Keys = std::vector<QVKeyframe>;

bool isLinearOrSmooth(int32_t interpolation) {
  return interpolation == QVInterpolation::kLinear || interpolation == QVInterpolation::kSmooth;
}

// A side still to compute: no tangent, and not a step (a step has none).
bool isUnset(const QVKeyframeSide& side) {
  return side.tangent.x() == 0.0f && side.tangent.y() == 0.0f &&
         side.interpolation != QVInterpolation::kStep;
}

// The angle of the straight line from a to b.
float slope(const QVKeyframe& a, const QVKeyframe& b) {
  const float rise = b.value - a.value;
  if (rise == 0.0f) return 0.0f;
  return std::atan(rise / (b.time - a.time).toFloat());
}

float angleOf(const NBXVec2f& tangent) {
  if (tangent.y() == 0.0f) return 0.0f;
  return std::atan(tangent.y() / tangent.x());
}

// In tangents point back in time, out tangents forward.
NBXVec2f inAlong(float angle) { return NBXVec2f(-std::cos(angle), -std::sin(angle)); }
NBXVec2f outAlong(float angle) { return NBXVec2f(std::cos(angle), std::sin(angle)); }
const NBXVec2f kInFlat(-1.0f, 0.0f);
const NBXVec2f kOutFlat(1.0f, 0.0f);

// Keeps the keyframes whose time is later than that of the one kept before.
void keepIncreasingTimes(Keys& keys) {
  size_t kept = 1;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[kept - 1].time < keys[i].time) keys[kept++] = keys[i];
  }
  keys.resize(kept);
}

// FLAT and FIXED sides get a tangent pointing their way and a positive
// weight; the weight of every other side is 1. direction: -1 in, +1 out.
void normalise(QVKeyframeSide& side, float direction) {
  NBXVec2f& tangent = side.tangent;
  switch (side.interpolation) {
    case QVInterpolation::kFlat:
      tangent = NBXVec2f(direction, 0.0f);
      break;
    case QVInterpolation::kFixed:
      if (tangent.x() * direction < 0.0f)
        tangent[0] = -tangent.x();
      else if (tangent.x() == 0.0f && tangent.y() == 0.0f)
        tangent = NBXVec2f(direction, 0.0f);
      break;
    default:
      side.weight = 1.0f;
      return;
  }
  if (side.weight <= 0.0f) side.weight = 1.0f;
}

// True when some side is LINEAR or SMOOTH; those lose their tangents.
bool clearComputedSides(Keys& keys) {
  bool any = false;
  for (QVKeyframe& key : keys) {
    for (QVKeyframeSide* side : {&key.in, &key.out}) {
      if (!isLinearOrSmooth(side->interpolation)) continue;
      side->tangent = NBXVec2f();
      any = true;
    }
  }
  return any;
}

NBXVec2f firstKeyOut(const QVKeyframe& first, const QVKeyframe& second) {
  if (!isLinearOrSmooth(first.out.interpolation)) return kOutFlat;
  return outAlong(slope(first, second));
}

NBXVec2f lastKeyIn(const QVKeyframe& before, const QVKeyframe& last) {
  if (!isLinearOrSmooth(last.in.interpolation)) return kInFlat;
  return inAlong(slope(before, last));
}

// The angle at c of a smooth curve through p, c and q: the slopes on both
// sides, weighted by the time spans. The difference of the slopes goes
// through pi in double and back to single precision, and each side uses the
// time ratio from its own neighbour; both give the same angle within a few
// units of the last place.
struct SmoothAngles {
  float in;
  float out;
};

float snapToZero(float angle) { return std::fabs(angle) < 0.00001f ? 0.0f : angle; }

SmoothAngles smoothAngles(const QVKeyframe& p, const QVKeyframe& c, const QVKeyframe& q) {
  constexpr double kPi = 3.141592653589793;
  const float a1 = slope(p, c);
  const float a2 = slope(c, q);
  const float fromPi = static_cast<float>(kPi - (a2 - a1));
  const float d = static_cast<float>(kPi - fromPi);
  const QVTime span = q.time - p.time;
  const float r = ((c.time - p.time) / span).toFloat();
  const float s = ((q.time - c.time) / span).toFloat();
  return {snapToZero(a1 + r * d), snapToZero(a2 - s * d)};
}

NBXVec2f middleIn(const QVKeyframe& p, const QVKeyframe& c, const QVKeyframe& q) {
  switch (c.in.interpolation) {
    case QVInterpolation::kLinear:
      return inAlong(slope(p, c));
    case QVInterpolation::kSmooth:
      if (c.out.interpolation == QVInterpolation::kSmooth) return inAlong(smoothAngles(p, c, q).in);
      if (!isUnset(c.out)) return inAlong(angleOf(c.out.tangent));
      if (c.out.interpolation == QVInterpolation::kLinear) return inAlong(slope(c, q));
      return inAlong(0.0f);
    default:
      return kInFlat;
  }
}

// Runs after middleIn, so a smooth out side follows the completed in side.
NBXVec2f middleOut(const QVKeyframe& p, const QVKeyframe& c, const QVKeyframe& q) {
  switch (c.out.interpolation) {
    case QVInterpolation::kLinear:
      return outAlong(slope(c, q));
    case QVInterpolation::kSmooth:
      if (c.in.interpolation == QVInterpolation::kSmooth)
        return outAlong(smoothAngles(p, c, q).out);
      return outAlong(angleOf(c.in.tangent));
    default:
      return kOutFlat;
  }
}

void fill(QVKeyframeSide& side, const NBXVec2f& tangent) {
  if (isUnset(side)) side.tangent = tangent;
}

void computeUnsetSides(Keys& keys) {
  const size_t n = keys.size();
  QVKeyframe& first = keys.front();
  QVKeyframe& last = keys.back();
  if (n == 1) {
    fill(first.in, kInFlat);
    fill(first.out, kOutFlat);
    return;
  }
  for (size_t i = 1; i + 1 < n; ++i) {
    if (isUnset(keys[i].in)) keys[i].in.tangent = middleIn(keys[i - 1], keys[i], keys[i + 1]);
    if (isUnset(keys[i].out)) keys[i].out.tangent = middleOut(keys[i - 1], keys[i], keys[i + 1]);
  }
  if (isUnset(first.out)) first.out.tangent = firstKeyOut(first, keys[1]);
  if (isUnset(last.in)) last.in.tangent = lastKeyIn(keys[n - 2], last);
  fill(first.in, kInFlat);
  fill(last.out, kOutFlat);
}

}  // namespace

void QVAnimationChannel::computeTangents() {
  Keys& keys = keyframes_;
  if (keys.empty()) return;
  keepIncreasingTimes(keys);
  for (QVKeyframe& key : keys) {
    normalise(key.in, -1.0f);
    normalise(key.out, 1.0f);
  }
  if (!clearComputedSides(keys)) return;
  computeUnsetSides(keys);
}
