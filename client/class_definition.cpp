/*
 * Creates a named class descriptor with the given modifiers and attaches its one superclass.
 */
#include "client/class_definition.h"

#include "object/reflection/class_ex.h"

NBXClass* qvDefineClass(const char* name, uint32_t modifiers, NBXClass* superclass) {
  NBXClassEx* type = NBXClassEx::createNamed(name, modifiers);
  type->addSuperclass(superclass);
  return type;
}
