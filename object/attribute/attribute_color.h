// NBXAttributeColor: red, green, blue and alpha as four floats, channels R, G,
// B and A; key tag "C"; colour compatible. Every channel is 0 and undefined
// after default construction; assignment from the same class merges the
// channels the source defines.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_COLOR_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_COLOR_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

class NBXAttributeColor : public NBXVectorAttribute<NBXAttributeColor, NBXVec4f, kNBXColorLayout> {
public:
  // Explicit (const NBXString& text): zeros, then fromString (text).
  using NBXVectorAttribute::NBXVectorAttribute;
  using NBXVectorAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
