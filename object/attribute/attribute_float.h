// NBXAttributeFloat: a single-precision attribute. Text "%f"; getInt rounds
// half away from zero in float arithmetic (saturating beyond the int range,
// a NaN gives 0). Key: "F" and the 4 bytes of the float. It accepts Float
// sources and Double and Int32 sources converted to float (a double beyond
// the float range becomes an infinity). No hash. The rules are the float row
// of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_FLOAT_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_FLOAT_H

#include "object/attribute/value_attribute.h"

class NBXAttributeFloat : public NBXValueAttribute<NBXAttributeFloat, float> {
public:
  // Explicit (float value), defined.
  using NBXValueAttribute::NBXValueAttribute;
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
