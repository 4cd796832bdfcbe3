// NBXAttributeVec2f: two floats, channels X and Y; key tag "2f". Every channel
// is 0 and undefined after default construction; assignment from the same class
// merges the channels the source defines.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2F_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2F_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

inline constexpr NBXVectorLayout kNBXAttributeVec2fLayout = {
    "2f", {"X", "Y"}, {}, false, true};

class NBXAttributeVec2f : public NBXVectorAttribute<NBXVec2f, 2, &kNBXAttributeVec2fLayout> {
public:
  NBXAttributeVec2f() = default;
  NBXAttributeVec2f(const NBXAttributeVec2f&) = default;
  NBXAttributeVec2f& operator=(const NBXAttributeVec2f& other);
  NBXAttributeVec2f& operator=(const NBXVec2f& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeVec2f(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
