/*
 * Supplies assignment and the class descriptor for the two-float vector; same-class assignment
 * goes channel by channel through mergeChannels, whereas a raw vector replaces the value through
 * setValue.
 */
#include "object/attribute/attribute_vec2f.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

NBXAttributeVec2f& NBXAttributeVec2f::operator=(const NBXAttributeVec2f& other) {
  mergeChannels(other);
  return *this;
}

NBXAttributeVec2f& NBXAttributeVec2f::operator=(const NBXVec2f& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeVec2f::staticClass() {
  // Static, so the pointer outlives the call.
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeVec2f", false, &nbxCreateAttribute<NBXAttributeVec2f>);
}

static const NBXClassRegistration registerAttributeVec2f(&NBXAttributeVec2f::staticClass);
