/*
 * Routes assignment from another colour to the channel merge and assignment from a plain vector to
 * setValue, and hands staticClass to a file-level registrar, so the descriptor is built during
 * static initialisation.
 */
#include "object/attribute/attribute_color.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"

NBXAttributeColor& NBXAttributeColor::operator=(const NBXAttributeColor& other) {
  mergeChannels(other);
  return *this;
}

NBXAttributeColor& NBXAttributeColor::operator=(const NBXVec4f& value) {
  setValue(value);
  return *this;
}

NBXClass* NBXAttributeColor::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeColor", false, &nbxCreateAttribute<NBXAttributeColor>);
}

static const NBXClassRegistration registerAttributeColor(&NBXAttributeColor::staticClass);
