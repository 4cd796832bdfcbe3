/*
 * Assignment from another time attribute goes to the inherited copyFrom and assignment from a
 * plain time to setValue; a file-level registrar takes staticClass, which fills its static pointer
 * on the first call.
 */
#include "object/attribute/attribute_time.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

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
