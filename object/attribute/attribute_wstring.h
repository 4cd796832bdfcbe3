// NBXAttributeWString: a UTF-16 text attribute. Its text form and parse
// convert with the process default charset; the channel value is the text
// as a number, and setting a channel stores the number printed with "%lf".
// Key: one part, the bytes of the UTF-16 code units. Hash: h = h * 8 + 3 * u
// over the unsigned units. It accepts WString sources and String sources
// converted with the process default charset. print shows the 8-bit form
// quoted with C escapes, also when undefined. Not a primitive class. The
// rules are the NBXWString row of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_WSTRING_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_WSTRING_H

#include "base/wstring.h"
#include "object/attribute/value_attribute.h"

class NBXAttributeWString : public NBXValueAttribute<NBXAttributeWString, NBXWString> {
public:
  NBXAttributeWString() = default;
  // Explicit (const NBXWString& value), defined.
  using NBXValueAttribute::NBXValueAttribute;
  // Converted with the process default charset.
  explicit NBXAttributeWString(const NBXString& value) : NBXValueAttribute(NBXWString(value)) {}
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
