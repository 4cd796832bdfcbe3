// NBXAttributeVec2f: two floats, channels X and Y; key tag "2f". Every channel
// is 0 and undefined after default construction; assignment from the same class
// merges the channels the source defines.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2F_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2F_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

class NBXAttributeVec2f : public NBXVectorAttribute<NBXAttributeVec2f, NBXVec2f, kNBXVec2fLayout> {
public:
  using NBXVectorAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
