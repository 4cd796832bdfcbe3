/*
 * Gives the timestamp attribute its two assignments and its class descriptor: copying from the
 * same class carries the source's defined state over, undefined included, while storing a raw
 * value goes through setValue and ends defined.
 */
#include "object/attribute/attribute_timestamp.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

NBXAttributeTimestamp& NBXAttributeTimestamp::operator=(const NBXAttributeTimestamp& other) {
  copyFrom(other);
  return *this;
}

NBXAttributeTimestamp& NBXAttributeTimestamp::operator=(const NBXTimestamp& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeTimestamp::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeTimestamp", false, &nbxCreateAttribute<NBXAttributeTimestamp>);
}

static const NBXClassRegistration registerAttributeTimestamp(&NBXAttributeTimestamp::staticClass);
