/*
 * Supplies the class descriptor that concrete commands name as superclass, and hooks that ignore
 * node prefix and zone.
 */
#include "client/command/command.h"

#include "client/class_definition.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"

const NBXClass* QVCommand::getClass() const { return staticClass(); }

NBXClass* QVCommand::staticClass() {
  // Built on the first call, so a subclass's descriptor can ask for it whatever the order of
  // static initialization.
  static NBXClass* const descriptor =
      qvDefineClass("QVCommand", NBXModifiers::kClass, NBXPersistent::staticClass());
  return descriptor;
}

void QVCommand::applyNodePrefix(const NBXString&) {}

void QVCommand::applyZoneName(const NBXString&) {}

static const NBXClassRegistration registerCommand(&QVCommand::staticClass);
