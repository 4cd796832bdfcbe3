// NBXAttributeBool: an on/off attribute. Text "True" or "False"; parsing
// takes T or t as true, F or f as false, else a number of at least 1.0 as
// true. The channel value is 1.0 or 0.0; setting a channel gives false below
// 0.5 and true otherwise (a NaN too). Key: the one part "T" or "F". Its value
// is read without a defined check. The rules are the bool row of
// value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_BOOL_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_BOOL_H

#include "object/attribute/value_attribute.h"

class NBXAttributeBool : public NBXValueAttribute<NBXAttributeBool, bool> {
public:
  NBXAttributeBool() = default;
  // Explicit (bool value), defined.
  using NBXValueAttribute::NBXValueAttribute;
  // false, then fromString (text).
  explicit NBXAttributeBool(const NBXString& text) { fromString(text); }
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
