// NBXAttributeVec3f: three floats, channels X, Y and Z; key tag "3f"; colour
// compatible. Every channel is 0 and undefined after default construction;
// assignment from the same class merges the channels the source defines.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC3F_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC3F_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

inline constexpr NBXVectorLayout kNBXAttributeVec3fLayout = {
    "3f", {"X", "Y", "Z"}, {}, true, true};

class NBXAttributeVec3f : public NBXVectorAttribute<NBXVec3f, 3, &kNBXAttributeVec3fLayout> {
public:
  NBXAttributeVec3f() = default;
  // Zeros, then fromString (text).
  explicit NBXAttributeVec3f(const NBXString& text) { fromString(text); }
  NBXAttributeVec3f(const NBXAttributeVec3f&) = default;
  NBXAttributeVec3f& operator=(const NBXAttributeVec3f& other);
  NBXAttributeVec3f& operator=(const NBXVec3f& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeVec3f(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
