// NBXAttributeVec2s: two signed 32-bit integers, channels X and Y; a channel
// value is taken as value plus 0.001, truncated (2.9999 gives 3, -2.9999 gives
// -2), a whole number as it is; key tag "2s". Only Vec2s sources are accepted.
// Every channel is 0 and undefined after default construction; assignment from
// the same class merges the channels the source defines.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2S_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VEC2S_H

#include "object/root/vec2s.h"
#include "object/attribute/vector_attribute.h"

class NBXAttributeVec2s : public NBXVectorAttribute<NBXAttributeVec2s, NBXVec2s, kNBXVec2sLayout> {
public:
  using NBXVectorAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
