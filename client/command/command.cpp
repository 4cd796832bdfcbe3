#include "client/command/command.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"

const NBXClass* QVCommand::getClass() const { return staticClass(); }

NBXClass* QVCommand::staticClass() {
  static NBXClass* const descriptor = [] {
    NBXClassEx* type = NBXClassEx::createNamed("QVCommand", NBXModifiers::kClass);
    type->addSuperclass(NBXPersistent::staticClass());
    return type;
  }();
  return descriptor;
}

void QVCommand::applyNodePrefix(const NBXString&) {}

void QVCommand::applyZoneName(const NBXString&) {}

static const NBXClassRegistration registerCommand(&QVCommand::staticClass);
