// NBXAttributeVec4f: four floats, channels X, Y, Z and W (the names R, G, B and
// A are accepted too); key tag "4f"; colour compatible. Every channel is 0 and
// undefined after default construction; assignment from the same class merges
// the channels the source defines.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC4F_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC4F_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

inline constexpr NBXVectorLayout kNBXAttributeVec4fLayout = {
    "4f", {"X", "Y", "Z", "W"}, {"R", "G", "B", "A"}, true, true};

class NBXAttributeVec4f : public NBXVectorAttribute<NBXVec4f, 4, &kNBXAttributeVec4fLayout> {
public:
  NBXAttributeVec4f() = default;
  NBXAttributeVec4f(const NBXAttributeVec4f&) = default;
  NBXAttributeVec4f& operator=(const NBXAttributeVec4f& other);
  NBXAttributeVec4f& operator=(const NBXVec4f& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeVec4f(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
