// NBXAttributeString: an 8-bit text attribute, the text form every other
// attribute converts through. Its channel value is the text read with atof;
// setting a channel stores the number printed with "%lf". Key: one part, the
// text's bytes. Hash: h = h * 8 + 3 * c over the signed bytes. It accepts
// String sources and WString sources converted with the process default
// charset. print shows the stored text quoted with C escapes, also when
// undefined. The rules are the NBXString row of value_attribute_rules.h.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_STRING_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_STRING_H

#include "object/attribute/value_attribute.h"

class NBXAttributeString : public NBXValueAttribute<NBXAttributeString, NBXString> {
public:
  // Explicit (const NBXString& value), defined.
  using NBXValueAttribute::NBXValueAttribute;
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
