// NBXAttributeTimestamp: a date, a time of day and nanoseconds, text
// "DD.MM.Y HH:MM:SS" with ".N" when the nanoseconds are above 0. getValue
// makes no defined check. Undefined with the zero value after default
// construction. The text, key and stream forms are those of the date and
// time rows of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_TIMESTAMP_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_TIMESTAMP_H

#include "object/attribute/value_attribute.h"
#include "system/time/timestamp.h"

class NBXAttributeTimestamp : public NBXValueAttribute<NBXAttributeTimestamp, NBXTimestamp> {
public:
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
