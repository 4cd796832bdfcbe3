/*
 * Supplies assignment and the class descriptor for the three-float vector.
 */
#include "object/attribute/attribute_vec3f.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

NBXAttributeVec3f& NBXAttributeVec3f::operator=(const NBXAttributeVec3f& other) {
  mergeChannels(other);
  return *this;
}

NBXAttributeVec3f& NBXAttributeVec3f::operator=(const NBXVec3f& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeVec3f::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeVec3f", false, &nbxCreateAttribute<NBXAttributeVec3f>);
}

// Constructed during static initialisation, so staticClass is handed over for registration without
// other code having to name this class.
static const NBXClassRegistration registerAttributeVec3f(&NBXAttributeVec3f::staticClass);
