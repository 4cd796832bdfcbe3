/*
 * Creates the NBXConstructor descriptor on the first staticClass call and returns the same one
 * afterwards; the static object at the end has it registered during start-up.
 */
#include "object/constructor.h"

#include "object/class_ex.h"
#include "object/class_registration.h"
#include "object/modifiers.h"

const NBXClass* NBXConstructor::getClass() const { return staticClass(); }

NBXClass* NBXConstructor::staticClass() {
  static NBXClass* const descriptor =
      NBXClassEx::createNamed("NBXConstructor", NBXModifiers::kClass);
  return descriptor;
}

static const NBXClassRegistration registerConstructorClass(&NBXConstructor::staticClass);
