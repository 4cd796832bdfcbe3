// NBXAttributeVec3f: three floats, channels X, Y and Z; key tag "3f"; colour
// compatible. Every channel is 0 and undefined after default construction;
// assignment from the same class merges the channels the source defines.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC3F_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC3F_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

class NBXAttributeVec3f : public NBXVectorAttribute<NBXAttributeVec3f, NBXVec3f, kNBXVec3fLayout> {
public:
  // Explicit (const NBXString& text): zeros, then fromString (text).
  using NBXVectorAttribute::NBXVectorAttribute;
  using NBXVectorAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
