// NBXAttributeColor: red, green, blue and alpha as four floats, channels R, G,
// B and A; key tag "C". Every channel is 0 and undefined after default
// construction; assignment from the same class merges the channels the source
// defines.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_COLOR_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_COLOR_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

inline constexpr NBXVectorLayout kNBXAttributeColorLayout = {
    "C", {"R", "G", "B", "A"}, {}, true, true};

class NBXAttributeColor : public NBXVectorAttribute<NBXVec4f, 4, &kNBXAttributeColorLayout> {
public:
  NBXAttributeColor() = default;
  // Zeros, then fromString (text).
  explicit NBXAttributeColor(const NBXString& text) { fromString(text); }
  NBXAttributeColor(const NBXAttributeColor&) = default;
  NBXAttributeColor& operator=(const NBXAttributeColor& other);
  NBXAttributeColor& operator=(const NBXVec4f& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeColor(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
