/*
 * Builds descriptors that carry only a name and modifiers, and lists declared attributes by
 * joining the inherited part with the own list.
 */
#include "object/reflection/class_ex.h"

NBXClassEx* NBXClassEx::createNamed(const char* name, uint32_t modifiers) {
  NBXClassEx* type = new NBXClassEx;
  type->setName(name);
  type->setModifiers(modifiers);
  return type;
}

void NBXClassEx::getDeclaredAttributes(std::vector<NBXDeclaredAttribute*>& list,
                                       bool recursive) const {
  NBXClass::getDeclaredAttributes(list, recursive);
  // Own attributes go behind whatever the base call appended.
  list.insert(list.end(), declaredAttributes_.begin(), declaredAttributes_.end());
}
