// The argument and result kinds of reflected calls: how an invoker turns the
// argument objects of a call into the values its operation takes, and the
// operation's result into the object the call returns.
//
// Each argument kind names the class a method declares for that position
// (declaredClass) and converts the object at that position (take):
// - NBXValue<A>: the value of an attribute of class A (text, number, flag,
//   pair of floats, enumeration id). Null raises NBXNullPointerException
//   naming the position ("args[0]"); an A gives its value; another attribute
//   is converted into a temporary A (fromAttribute); any other object raises
//   NBXInvalidArgumentTypeException. A's getter decides whether an undefined
//   value raises NBXUndefinedAttributeValue (Bool and Vec2f do not).
// - NBXReference<T>: a T used in place; null or another class raises
//   NBXInvalidArgumentTypeException.
// - NBXPointer<T>: a T or null; another class raises
//   NBXInvalidArgumentTypeException.
// - NBXAttributeOrNull: an attribute, and anything else (null included) as
//   null, without a failure.
// The argument objects stay the caller's: nothing here keeps or deletes one.
//
// Each result kind names the declared return class and makes the call's
// result:
// - NBXNoResult: null.
// - NBXReturns<A>: a new A holding the operation's value (an enumeration A
//   checks the id), owned by the caller.
// - NBXReturnsObject<T>: the T the operation returned, not a copy; its
//   owner stays its owner (a channel stays its animation's).
//
//   NBXString name = NBXValue<NBXAttributeString>::take(arguments[0], 0);
//
// Threads: no state; runs on the caller's thread.
#ifndef BINDINGS_BINDING_ARGUMENTS_H
#define BINDINGS_BINDING_ARGUMENTS_H

#include "base/exception.h"
#include "object/attribute/attribute.h"
#include "object/reflection/reflection_exception.h"
#include "object/root/object.h"

#include <type_traits>
#include <utility>

class NBXClass;

// "args[0]" to "args[5]": the name a null value argument is reported under.
const char* nbxArgumentName(int position);

template <class Attribute>
struct NBXValue {
  using Value = std::decay_t<decltype(std::declval<const Attribute&>().getValue())>;

  static NBXClass* declaredClass() { return Attribute::staticClass(); }

  static Value take(NBXObject* argument, int position) {
    if (!argument) throw NBXNullPointerException(nbxArgumentName(position));
    if (const auto* same = dynamic_cast<const Attribute*>(argument)) return same->getValue();
    const auto* other = dynamic_cast<const NBXAttribute*>(argument);
    if (!other) throw NBXInvalidArgumentTypeException();
    Attribute converted;
    converted.fromAttribute(*other);
    return converted.getValue();
  }
};

template <class Object>
struct NBXReference {
  using Value = Object&;

  static NBXClass* declaredClass() { return Object::staticClass(); }

  static Object& take(NBXObject* argument, int) {
    if (!argument) throw NBXInvalidArgumentTypeException();
    return dynamic_cast<Object&>(*argument);  // a std::bad_cast becomes the type failure
  }
};

template <class Object>
struct NBXPointer {
  using Value = Object*;

  static NBXClass* declaredClass() { return Object::staticClass(); }

  static Object* take(NBXObject* argument, int) {
    if (!argument) return nullptr;
    auto* object = dynamic_cast<Object*>(argument);
    if (!object) throw NBXInvalidArgumentTypeException();
    return object;
  }
};

struct NBXAttributeOrNull {
  using Value = NBXAttribute*;

  static NBXClass* declaredClass() { return NBXAttribute::staticClass(); }

  static NBXAttribute* take(NBXObject* argument, int) {
    return dynamic_cast<NBXAttribute*>(argument);
  }
};

struct NBXNoResult {
  static NBXClass* declaredClass() { return nullptr; }
};

template <class Attribute>
struct NBXReturns {
  static NBXClass* declaredClass() { return Attribute::staticClass(); }

  template <class Value>
  static NBXObject* wrap(Value&& value) {
    return new Attribute(std::forward<Value>(value));
  }
};

template <class Object>
struct NBXReturnsObject {
  static NBXClass* declaredClass() { return Object::staticClass(); }

  static NBXObject* wrap(Object& object) { return &object; }
};

#endif
