// NBXAttributeTime: a time of day (hour, minute, second), text "HH:MM:SS".
// getValue makes no defined check. Undefined with the zero value after
// default construction. The text, key and stream forms are those of the
// date and time rows of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_TIME_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_TIME_H

#include "object/attribute/value_attribute.h"
#include "system/time/time.h"

class NBXAttributeTime : public NBXValueAttribute<NBXAttributeTime, NBXTime> {
public:
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
