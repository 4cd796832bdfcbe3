// NBXAttributeTime: a time of day (hour, minute, second), text "HH:MM:SS".
// getValue makes no defined check. Undefined with the zero value after default
// construction; see NBXDateTimeAttribute for the text, key and stream forms.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_TIME_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_TIME_H

#include "object/attribute/date_time_attribute.h"
#include "system/time/time.h"

inline constexpr NBXDateTimeLayout kNBXAttributeTimeLayout = {"Time", false, false};

class NBXAttributeTime : public NBXDateTimeAttribute<NBXTime, &kNBXAttributeTimeLayout> {
public:
  NBXAttributeTime() = default;
  NBXAttributeTime(const NBXAttributeTime&) = default;
  NBXAttributeTime& operator=(const NBXAttributeTime& other);
  NBXAttributeTime& operator=(const NBXTime& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeTime(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
