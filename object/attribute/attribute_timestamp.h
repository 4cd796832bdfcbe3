// NBXAttributeTimestamp: a date, a time of day and nanoseconds, text "DD.MM.Y
// HH:MM:SS" with ".N" when the nanoseconds are above 0. getValue makes no
// defined check. Undefined with the zero value after default construction; see
// NBXDateTimeAttribute for the text, key and stream forms.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_TIMESTAMP_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_TIMESTAMP_H

#include "object/attribute/date_time_attribute.h"
#include "system/time/timestamp.h"

inline constexpr NBXDateTimeLayout kNBXAttributeTimestampLayout = {"Timestamp", false, false};

class NBXAttributeTimestamp : public NBXDateTimeAttribute<NBXTimestamp, &kNBXAttributeTimestampLayout> {
public:
  NBXAttributeTimestamp() = default;
  NBXAttributeTimestamp(const NBXAttributeTimestamp&) = default;
  NBXAttributeTimestamp& operator=(const NBXAttributeTimestamp& other);
  NBXAttributeTimestamp& operator=(const NBXTimestamp& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeTimestamp(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
