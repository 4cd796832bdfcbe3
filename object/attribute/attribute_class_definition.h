// The reflected definition shared by the concrete attribute classes: a
// descriptor named after the class, modifiers 1, the superclass
// "NBXAttribute" and one constructor without arguments (modifiers 8) whose
// factory creates the attribute in its default state. A stream rebuilds an
// attribute by its class name through that factory.
//
//   NBXClass* NBXAttributeInt32::staticClass() {
//     static NBXClassEx* type = nullptr;
//     return nbxDefineAttributeClass(type, "NBXAttributeInt32", true,
//                                    &nbxCreateAttribute<NBXAttributeInt32>);
//   }
//
// The descriptor is stored before its superclass is asked for, because the
// "NBXAttribute" definition in turn names the string class: a call that
// comes back while the descriptor is being built gets the stored pointer.
//
// Threads: descriptors are built during static initialisation (each class's
// registrar) and only read afterwards.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_CLASS_DEFINITION_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_CLASS_DEFINITION_H

#include "object/reflection/class_ex.h"
#include "object/reflection/constructor_ex.h"
#include "object/reflection/reflection_exception.h"

// The factory of a creatable attribute class: a new default attribute, owned
// by the caller; any argument is refused.
template <class Attribute>
NBXObject* nbxCreateAttribute(int argumentCount, NBXObject**) {
  if (argumentCount != 0) throw NBXInvalidArgumentCountException();
  return new Attribute;
}

// Builds the descriptor into type on the first call and returns it; a null
// factory gives a class without constructor.
NBXClass* nbxDefineAttributeClass(NBXClassEx*& type, const char* name, bool primitive,
                                  NBXConstructorEx::Factory factory);

#endif
