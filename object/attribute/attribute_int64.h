// NBXAttributeInt64: a signed 64-bit attribute. Text in decimal, parsed with
// the _atoi64 rules; getInt gives the low 32 bits. A channel value is taken
// as value plus 0.001, truncated; Float and Double sources as value plus
// 0.5, truncated (-2.7 gives -2, 2.5 gives 3); whole numbers as they are;
// numbers beyond the range saturate (see base/number_conversion.h). Key: the
// one part "AI64:" and the decimal value. No hash, and no constructor from a
// value. The rules are the int64_t row of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_INT64_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_INT64_H

#include "object/attribute/value_attribute.h"

#include <cstdint>

class NBXAttributeInt64 : public NBXValueAttribute<NBXAttributeInt64, int64_t> {
public:
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
