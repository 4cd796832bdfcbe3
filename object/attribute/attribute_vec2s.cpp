/*
 * Supplies assignment and the class descriptor for the two-integer vector.
 */
#include "object/attribute/attribute_vec2s.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

// Not a plain copy: the result depends on which channels the source defines, so the target can
// keep channels of its own.
NBXAttributeVec2s& NBXAttributeVec2s::operator=(const NBXAttributeVec2s& other) {
  mergeChannels(other);
  return *this;
}

NBXAttributeVec2s& NBXAttributeVec2s::operator=(const NBXVec2s& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeVec2s::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeVec2s", false, &nbxCreateAttribute<NBXAttributeVec2s>);
}

static const NBXClassRegistration registerAttributeVec2s(&NBXAttributeVec2s::staticClass);
