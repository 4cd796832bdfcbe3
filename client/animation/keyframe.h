// QVKeyframe: one key of an animation channel. At its time the channel has
// its value; each side of the key (in, towards the key before; out, towards
// the key after) has a tangent (x along time, y along value), a weight and
// an interpolation kind that says how the curve leaves or enters the key.
//
//   QVKeyframe key;                      // time 0, weights 1, both sides LINEAR
//   key.time = QVTime(1.5f);
//   key.out.interpolation = QVInterpolation::kSmooth;
//
// A plain value: copies are plain copies; share one between threads only
// read-only.
#ifndef CLIENT_ANIMATION_KEYFRAME_H
#define CLIENT_ANIMATION_KEYFRAME_H

#include "base/vec.h"
#include "client/time.h"

#include <cstdint>

// The interpolation kinds of a keyframe side. Fields hold them as plain
// int32_t: other values are kept and passed on as they are.
struct QVInterpolation {
  enum : int32_t { kLinear = 0, kSmooth = 1, kFlat = 2, kStep = 3, kFixed = 4 };
};

struct QVKeyframeSide {
  NBXVec2f tangent;
  float weight = 1.0f;
  int32_t interpolation = QVInterpolation::kLinear;
};

struct QVKeyframe {
  QVTime time;
  float value = 0.0f;
  QVKeyframeSide in;
  QVKeyframeSide out;
};

#endif
