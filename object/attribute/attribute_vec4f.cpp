/*
 * Supplies assignment and the class descriptor for the four-float vector.
 */
#include "object/attribute/attribute_vec4f.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

NBXAttributeVec4f& NBXAttributeVec4f::operator=(const NBXAttributeVec4f& other) {
  mergeChannels(other);
  return *this;
}

// Takes a bare vector, which has no defined mask to merge, so it goes through setValue instead of
// mergeChannels.
NBXAttributeVec4f& NBXAttributeVec4f::operator=(const NBXVec4f& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeVec4f::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeVec4f", false, &nbxCreateAttribute<NBXAttributeVec4f>);
}

static const NBXClassRegistration registerAttributeVec4f(&NBXAttributeVec4f::staticClass);
