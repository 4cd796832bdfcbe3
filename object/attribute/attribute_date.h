// NBXAttributeDate: a calendar date (day, month, year), text "DD.MM.Y"
// ("24.12.2020"). The empty text makes it undefined; getValue of an undefined
// date throws NBXUndefinedAttributeValue. Undefined with the zero value after
// default construction. The text, key and stream forms are those of the date
// and time rows of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_DATE_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_DATE_H

#include "object/attribute/value_attribute.h"
#include "system/time/date.h"

class NBXAttributeDate : public NBXValueAttribute<NBXAttributeDate, NBXDate> {
public:
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
