// NBXAttributeInt32: a signed 32-bit attribute, and the only numeric one
// with a hash (its value). Text "%d"; parsing converts with atof and
// truncates toward zero ("12.9" gives 12, "-2.5" gives -2); a channel value
// is taken as value plus 0.001, truncated (2.9999 gives 3), a whole number
// as it is. Numbers beyond the range saturate (see
// base/number_conversion.h). Key: "I32" and the 4 bytes of the value. It
// accepts Int32 sources, and Float and Double sources rounded half away from
// zero. The rules are the int32_t row of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_INT32_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_INT32_H

#include "object/attribute/value_attribute.h"

#include <cstdint>

class NBXAttributeInt32 : public NBXValueAttribute<NBXAttributeInt32, int32_t> {
public:
  // Explicit (int value), defined.
  using NBXValueAttribute::NBXValueAttribute;
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
