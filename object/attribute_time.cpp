/*
 * Gives the time attribute its assignments, from another attribute or a raw time, and a class
 * descriptor kept in a function static, which the static object at the end registers during
 * start-up.
 */
#include "object/attribute_time.h"

#include "object/attribute_class_definition.h"
#include "object/class_registration.h"

NBXAttributeTime& NBXAttributeTime::operator=(const NBXAttributeTime& other) {
  copyFrom(other);
  return *this;
}

NBXAttributeTime& NBXAttributeTime::operator=(const NBXTime& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeTime::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeTime", false, &nbxCreateAttribute<NBXAttributeTime>);
}

static const NBXClassRegistration registerAttributeTime(&NBXAttributeTime::staticClass);
