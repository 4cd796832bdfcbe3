/*
 * Both assignments hand over to inherited members, copyFrom for another date attribute and
 * setValue for a plain date, and a file-level registrar takes staticClass, whose static pointer
 * keeps the descriptor between calls.
 */
#include "object/attribute/attribute_date.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

NBXAttributeDate& NBXAttributeDate::operator=(const NBXAttributeDate& other) {
  copyFrom(other);
  return *this;
}

NBXAttributeDate& NBXAttributeDate::operator=(const NBXDate& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeDate::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeDate", false, &nbxCreateAttribute<NBXAttributeDate>);
}

static const NBXClassRegistration registerAttributeDate(&NBXAttributeDate::staticClass);
