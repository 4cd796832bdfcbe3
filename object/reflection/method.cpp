/*
 * Supplies the descriptor of NBXMethod itself, registered during static initialisation, and
 * renders a method's signature as text through the virtual getters.
 */
#include "object/reflection/method.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"

const NBXClass* NBXMethod::getClass() const { return staticClass(); }

NBXClass* NBXMethod::staticClass() {
  static NBXClass* const descriptor = NBXClassEx::createNamed("NBXMethod", NBXModifiers::kClass);
  return descriptor;
}

NBXString NBXMethod::toString() const {
  NBXString text = getName();
  text.append('(');
  for (int i = 0; i < getArgumentCount(); ++i) {
    // The separator goes before each argument but the first, so two arguments give "(NBXMethod,
    // NBXConstructor)" and none gives "()".
    if (i > 0) text.append(", ");
    text.append(getArgumentType(i)->getName());
  }
  text.append(')');
  // A null return type means no result, and the text then ends at the parenthesis.
  if (const NBXClass* returnType = getReturnType()) {
    text.append(" returning ");
    text.append(returnType->getName());
  }
  return text;
}

static const NBXClassRegistration registerMethodClass(&NBXMethod::staticClass);
