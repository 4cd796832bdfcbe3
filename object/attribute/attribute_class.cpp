// The reflected definition of NBXAttribute: abstract (no constructor, no
// superclass) with the three methods every attribute answers by name.
#include "object/attribute/attribute.h"

#include "object/attribute/attribute_exception.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/method_ex.h"
#include "object/reflection/modifiers.h"
#include "object/reflection/reflection_exception.h"

#include <typeinfo>

namespace {

void checkArgumentCount(int argumentCount, int expected) {
  if (argumentCount != expected) throw NBXInvalidArgumentCountException();
}

NBXAttribute& selfAttribute(NBXObject* self) {
  auto* attribute = dynamic_cast<NBXAttribute*>(self);
  if (!attribute) throw NBXInvalidArgumentTypeException();
  return *attribute;
}

// The text of a fromString argument: a string's value, any other
// attribute's value carried over into a string, which must be defined.
NBXString argumentText(const NBXObject* argument) {
  if (const auto* text = dynamic_cast<const NBXAttributeString*>(argument)) return text->getValue();
  const auto* attribute = dynamic_cast<const NBXAttribute*>(argument);
  if (!attribute) throw NBXInvalidArgumentTypeException();
  NBXAttributeString converted;
  converted.fromAttribute(*attribute);
  return converted.getValue();
}

NBXObject* invokeToString(NBXObject* self, int argumentCount, NBXObject**) {
  try {
    checkArgumentCount(argumentCount, 0);
    return new NBXAttributeString(selfAttribute(self).toString());
  } catch (const std::bad_cast&) {
    throw NBXInvalidArgumentTypeException();
  }
}

NBXObject* invokeFromString(NBXObject* self, int argumentCount, NBXObject** arguments) {
  try {
    checkArgumentCount(argumentCount, 1);
    if (!arguments[0]) throw NBXNullPointerException("args[0]");
    const NBXString text = argumentText(arguments[0]);
    selfAttribute(self).fromString(text);
    return nullptr;
  } catch (const std::bad_cast&) {
    throw NBXInvalidArgumentTypeException();
  }
}

NBXObject* invokeFromAttribute(NBXObject* self, int argumentCount, NBXObject** arguments) {
  try {
    checkArgumentCount(argumentCount, 1);
    const auto* source = dynamic_cast<const NBXAttribute*>(arguments[0]);
    if (!source) throw NBXInvalidArgumentTypeException();
    selfAttribute(self).fromAttribute(*source);
    return nullptr;
  } catch (const std::bad_cast&) {
    throw NBXInvalidArgumentTypeException();
  }
}

NBXMethodEx* newMethod(const char* name, NBXClass* returnType, NBXClass* argumentType,
                       NBXMethodEx::Invoker invoker) {
  NBXMethodEx* method = new NBXMethodEx;
  method->setName(name);
  method->setReturnType(returnType);
  if (argumentType) method->addArgumentType(argumentType);
  method->setInvoker(invoker);
  return method;
}

}  // namespace

const NBXClass* NBXAttribute::getClass() const { return staticClass(); }

NBXClass* NBXAttribute::staticClass() {
  static NBXClassEx* type = nullptr;
  if (!type) {
    // Stored first: the string class's descriptor, built below, names this
    // one as its superclass.
    type = NBXClassEx::createNamed("NBXAttribute", NBXModifiers::kClass);
    // Streams create attributes by name, though the root lists no superclass.
    type->setPersistentRoot(true);
    NBXClass* string = NBXAttributeString::staticClass();
    type->addMethod(newMethod("toString", string, nullptr, &invokeToString));
    type->addMethod(newMethod("fromString", nullptr, string, &invokeFromString));
    type->addMethod(newMethod("fromAttribute", nullptr, type, &invokeFromAttribute));
  }
  return type;
}

static const NBXClassRegistration registerAttribute(&NBXAttribute::staticClass);
