/*
 * Supplies the descriptor of NBXConstructor itself and registers it during static initialisation.
 */
#include "object/reflection/constructor.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"

const NBXClass* NBXConstructor::getClass() const { return staticClass(); }

NBXClass* NBXConstructor::staticClass() {
  // Built on the first call, so a registrar in another translation unit that runs earlier still
  // gets a finished descriptor.
  static NBXClass* const descriptor =
      NBXClassEx::createNamed("NBXConstructor", NBXModifiers::kClass);
  return descriptor;
}

static const NBXClassRegistration registerConstructorClass(&NBXConstructor::staticClass);
