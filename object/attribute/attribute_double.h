// NBXAttributeDouble: a double-precision attribute. Text "%lf"; getInt
// rounds half away from zero (saturating beyond the int range, a NaN gives
// 0). Key: "Double" and the bytes of toString, so an undefined value gives
// the part "<undefined>". It accepts Double sources and widens Float and
// Int32 sources. No hash. The rules are the double row of
// value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_DOUBLE_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_DOUBLE_H

#include "object/attribute/value_attribute.h"

class NBXAttributeDouble : public NBXValueAttribute<NBXAttributeDouble, double> {
public:
  // Explicit (double value), defined.
  using NBXValueAttribute::NBXValueAttribute;
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
