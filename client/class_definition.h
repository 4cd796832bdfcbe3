// The reflected definition of the client classes that reflection only
// names (commands, actions): a descriptor with a name, modifiers and one
// superclass, without constructor or method, so that no stream or script can
// create one by its class name.
//
//   NBXClass* QVAction::staticClass() {
//     static NBXClass* const descriptor =
//         qvDefineClass("QVAction", NBXModifiers::kClass, NBXPersistent::staticClass());
//     return descriptor;
//   }
//
// Threads: descriptors are built during static initialisation (each class's
// registrar) and only read afterwards.
#ifndef CLIENT_CLASS_DEFINITION_H
#define CLIENT_CLASS_DEFINITION_H

#include <cstdint>

class NBXClass;

NBXClass* qvDefineClass(const char* name, uint32_t modifiers, NBXClass* superclass);

#endif
