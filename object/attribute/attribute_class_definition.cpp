/*
 * Builds a class descriptor once per caller-held pointer; later calls find the pointer set and
 * return it, so the name, primitive flag and factory of the first call are the ones that stay.
 */
#include "object/attribute/attribute_class_definition.h"

#include "object/attribute/attribute.h"
#include "object/reflection/modifiers.h"

NBXClass* nbxDefineAttributeClass(NBXClassEx*& type, const char* name, bool primitive,
                                  NBXConstructorEx::Factory factory) {
  if (type) return type;
  type = NBXClassEx::createNamed(name, NBXModifiers::kClass);
  type->setPrimitive(primitive);
  type->addSuperclass(NBXAttribute::staticClass());
  if (factory) {
    NBXConstructorEx* constructor = new NBXConstructorEx;
    constructor->setFactory(factory);
    type->addConstructor(constructor);
  }
  return type;
}
