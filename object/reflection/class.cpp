/*
 * Answers questions about a class through its descriptor: what it inherits, whether it is
 * persistent, and which method, constructor or declared attribute fits a request. The lookups try
 * the class's own members first, then go depth first through the superclasses in index order, and
 * the first match wins. Names are compared by NBXReflectionName::equals, argument types by
 * descriptor address, so a type must be represented by one descriptor throughout. newInstance
 * rests on findConstructor.
 */
#include "object/reflection/class.h"

#include "object/attribute/attribute.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/constructor.h"
#include "object/reflection/declared_attribute.h"
#include "object/reflection/method.h"
#include "object/reflection/modifiers.h"
#include "object/reflection/reflection_name.h"

namespace {

// The argument types of a method or constructor match when they are the
// very descriptors given, position by position; no types given match any.
template <class Callable>
bool typesMatch(const Callable& callable, int count, NBXClass* const* types) {
  if (!types) return true;
  for (int i = 0; i < count; ++i) {
    if (callable.getArgumentType(i) != types[i]) return false;
  }
  return true;
}

}  // namespace

const NBXClass* NBXClass::getClass() const { return staticClass(); }

NBXClass* NBXClass::staticClass() {
  static NBXClass* const descriptor = NBXClassEx::createNamed("NBXClass", NBXModifiers::kClass);
  return descriptor;
}

bool NBXClass::inheritsFrom(const NBXClass* other) const {
  if (!other) return false;
  if (other == this) return true;
  for (int i = 0; i < getSuperclassCount(); ++i) {
    const NBXClass* superclass = getSuperclass(i);
    if (superclass == other || superclass->inheritsFrom(other)) return true;
  }
  // Reached when the superclass walk finds nothing: every class counts as inheriting from
  // NBXObject, recognised by name, even if its descriptor lists no superclass.
  return NBXReflectionName::equals(other->getName(), NBXString("NBXObject"));
}

bool NBXClass::isPersistent() const {
  if (isPersistentRoot()) return true;
  for (int i = 0; i < getSuperclassCount(); ++i) {
    if (getSuperclass(i)->isPersistent()) return true;
  }
  return false;
}

NBXMethod* NBXClass::findMethod(const NBXString& name, int argumentCount,
                                NBXClass* const* argumentTypes) const {
  for (int i = 0; i < getMethodCount(); ++i) {
    NBXMethod* method = getMethod(i);
    // The count is compared first, so typesMatch never asks for an argument the method lacks.
    if (method->getArgumentCount() == argumentCount &&
        NBXReflectionName::equals(method->getName(), name) &&
        typesMatch(*method, argumentCount, argumentTypes)) {
      return method;
    }
  }
  for (int i = 0; i < getSuperclassCount(); ++i) {
    if (NBXMethod* method = getSuperclass(i)->findMethod(name, argumentCount, argumentTypes)) {
      return method;
    }
  }
  return nullptr;
}

NBXConstructor* NBXClass::findConstructor(int argumentCount,
                                          NBXClass* const* argumentTypes) const {
  for (int i = 0; i < getConstructorCount(); ++i) {
    NBXConstructor* constructor = getConstructor(i);
    if (constructor->getArgumentCount() == argumentCount &&
        typesMatch(*constructor, argumentCount, argumentTypes)) {
      return constructor;
    }
  }
  // The result may be a constructor that a superclass declares, and newInstance then runs that
  // one.
  for (int i = 0; i < getSuperclassCount(); ++i) {
    if (NBXConstructor* constructor =
            getSuperclass(i)->findConstructor(argumentCount, argumentTypes)) {
      return constructor;
    }
  }
  return nullptr;
}

NBXObject* NBXClass::newInstance() const {
  // Null types match anything, which is enough with no arguments. Without a match the caller gets
  // null.
  NBXConstructor* constructor = findConstructor(0, nullptr);
  return constructor ? constructor->newInstance(0, nullptr) : nullptr;
}

void NBXClass::getDeclaredAttributes(std::vector<NBXDeclaredAttribute*>& list,
                                     bool recursive) const {
  // Adds nothing for this class itself; the recursive form gathers what the superclasses add. A
  // superclass reachable by two paths is visited once for each.
  if (!recursive) return;
  for (int i = 0; i < getSuperclassCount(); ++i) {
    getSuperclass(i)->getDeclaredAttributes(list, true);
  }
}

NBXDeclaredAttribute* NBXClass::getDeclaredAttribute(const NBXString& name) const {
  std::vector<NBXDeclaredAttribute*> own;
  // Not recursive, so own attributes are checked before any superclass is asked below.
  getDeclaredAttributes(own, false);
  for (NBXDeclaredAttribute* attribute : own) {
    if (NBXReflectionName::equals(attribute->getName(), name)) return attribute;
  }
  for (int i = 0; i < getSuperclassCount(); ++i) {
    if (NBXDeclaredAttribute* attribute = getSuperclass(i)->getDeclaredAttribute(name)) {
      return attribute;
    }
  }
  return nullptr;
}

void NBXClass::releaseArguments(int count, NBXObject** arguments) {
  // Deletes only the arguments that are attributes: for other objects and null entries the cast
  // gives null, and deleting null does nothing. The array keeps its old pointers, so the entries
  // must not be used afterwards.
  for (int i = 0; i < count; ++i) delete dynamic_cast<NBXAttribute*>(arguments[i]);
}

static const NBXClassRegistration registerClassClass(&NBXClass::staticClass);
