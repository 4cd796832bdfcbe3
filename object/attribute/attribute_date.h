// NBXAttributeDate: a calendar date (day, month, year), text "DD.MM.Y"
// ("24.12.2020"). The empty text makes it undefined; getValue of an undefined
// date throws NBXUndefinedAttributeValue. Undefined with the zero value after
// default construction; see NBXDateTimeAttribute for the text, key and stream
// forms.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_DATE_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_DATE_H

#include "object/attribute/date_time_attribute.h"
#include "system/time/date.h"

inline constexpr NBXDateTimeLayout kNBXAttributeDateLayout = {"Date", true, true};

class NBXAttributeDate : public NBXDateTimeAttribute<NBXDate, &kNBXAttributeDateLayout> {
public:
  NBXAttributeDate() = default;
  NBXAttributeDate(const NBXAttributeDate&) = default;
  NBXAttributeDate& operator=(const NBXAttributeDate& other);
  NBXAttributeDate& operator=(const NBXDate& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeDate(*this); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass();
};

#endif
