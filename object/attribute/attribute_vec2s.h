// NBXAttributeVec2s: two signed 32-bit integers, channels X and Y; a channel
// value is taken as value plus 0.001, truncated (2.9999 gives 3, -2.9999 gives
// -2), a whole number as it is; key tag "2s". Only Vec2s sources are accepted. Every channel is 0 and
// undefined after default construction; assignment from the same class merges
// the channels the source defines.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2S_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2S_H

#include "object/root/vec2s.h"
#include "object/attribute/vector_attribute.h"

inline constexpr NBXVectorLayout kNBXAttributeVec2sLayout = {
    "2s", {"X", "Y"}, {}, false, false};

class NBXAttributeVec2s : public NBXVectorAttribute<NBXVec2s, 2, &kNBXAttributeVec2sLayout> {
public:
  NBXAttributeVec2s() = default;
  NBXAttributeVec2s(const NBXAttributeVec2s&) = default;
  NBXAttributeVec2s& operator=(const NBXAttributeVec2s& other);
  NBXAttributeVec2s& operator=(const NBXVec2s& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeVec2s(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
