// NBXAttributeVec4f: four floats, channels X, Y, Z and W (the names R, G, B and
// A are accepted too); key tag "4f"; colour compatible. Every channel is 0 and
// undefined after default construction; assignment from the same class merges
// the channels the source defines.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC4F_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC4F_H

#include "base/vec.h"
#include "object/attribute/vector_attribute.h"

class NBXAttributeVec4f : public NBXVectorAttribute<NBXAttributeVec4f, NBXVec4f, kNBXVec4fLayout> {
public:
  using NBXVectorAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
