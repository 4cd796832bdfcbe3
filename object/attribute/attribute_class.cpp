// The reflected definitions of the attribute classes: NBXAttribute, abstract
// (no constructor, no superclass) with the three methods every attribute
// answers by name, and the table of the concrete classes, each with its
// registered name (the class name on the wire), modifiers 1, the superclass
// "NBXAttribute" and, when it can be built without arguments, one
// constructor (modifiers 8) whose factory creates it in its default state. A
// stream rebuilds an attribute by its class name through that factory.
//
// The staticClass accessors of all attribute classes are defined here; each
// builds its descriptor on the first call, and the registrars at the end
// make that happen during static initialisation, before the descriptors are
// only read.
#include "object/attribute/attribute.h"

#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_bool_matrix16.h"
#include "object/attribute/attribute_buffer.h"
#include "object/attribute/attribute_color.h"
#include "object/attribute/attribute_date.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_enum.h"
#include "object/attribute/attribute_exception.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_int64.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_time.h"
#include "object/attribute/attribute_timestamp.h"
#include "object/attribute/attribute_vec2f.h"
#include "object/attribute/attribute_vec2s.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_vec4f.h"
#include "object/attribute/attribute_vecnf.h"
#include "object/attribute/attribute_wstring.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/constructor_ex.h"
#include "object/reflection/method_ex.h"
#include "object/reflection/modifiers.h"
#include "object/reflection/reflection_exception.h"

#include <type_traits>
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

// The factory of a creatable attribute class: a new default attribute, owned
// by the caller; any argument is refused.
template <class Attribute>
NBXObject* create(int argumentCount, NBXObject**) {
  if (argumentCount != 0) throw NBXInvalidArgumentCountException();
  return new Attribute;
}

constexpr bool kPrimitive = true;
constexpr bool kNotPrimitive = false;

// The descriptor of a concrete class, built on the first call. It is stored
// before its superclass is asked for, because the "NBXAttribute" definition
// in turn names the string class: a call that comes back while the
// descriptor is being built gets the stored pointer.
template <class Attribute>
NBXClass* concreteClass(const char* name, bool primitive) {
  static NBXClassEx* type = nullptr;
  if (type) return type;
  type = NBXClassEx::createNamed(name, NBXModifiers::kClass);
  type->setPrimitive(primitive);
  type->addSuperclass(NBXAttribute::staticClass());
  if constexpr (std::is_default_constructible_v<Attribute>) {
    NBXConstructorEx* constructor = new NBXConstructorEx;
    constructor->setFactory(&create<Attribute>);
    type->addConstructor(constructor);
  }
  return type;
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

// The table of the concrete classes, by name.
NBXClass* NBXAttributeBool::staticClass() {
  return concreteClass<NBXAttributeBool>("NBXAttributeBool", kPrimitive);
}
NBXClass* NBXAttributeBoolMatrix16::staticClass() {
  return concreteClass<NBXAttributeBoolMatrix16>("NBXAttributeBoolMatrix16", kNotPrimitive);
}
NBXClass* NBXAttributeBuffer::staticClass() {
  return concreteClass<NBXAttributeBuffer>("NBXAttributeBuffer", kNotPrimitive);
}
NBXClass* NBXAttributeColor::staticClass() {
  return concreteClass<NBXAttributeColor>("NBXAttributeColor", kNotPrimitive);
}
NBXClass* NBXAttributeDate::staticClass() {
  return concreteClass<NBXAttributeDate>("NBXAttributeDate", kNotPrimitive);
}
NBXClass* NBXAttributeDouble::staticClass() {
  return concreteClass<NBXAttributeDouble>("NBXAttributeDouble", kPrimitive);
}
// Not creatable by name: it needs its enumeration.
NBXClass* NBXAttributeEnum::staticClass() {
  return concreteClass<NBXAttributeEnum>("NBXAttributeEnum", kNotPrimitive);
}
NBXClass* NBXAttributeFloat::staticClass() {
  return concreteClass<NBXAttributeFloat>("NBXAttributeFloat", kPrimitive);
}
NBXClass* NBXAttributeInt32::staticClass() {
  return concreteClass<NBXAttributeInt32>("NBXAttributeInt32", kPrimitive);
}
NBXClass* NBXAttributeInt64::staticClass() {
  return concreteClass<NBXAttributeInt64>("NBXAttributeInt64", kPrimitive);
}
NBXClass* NBXAttributeString::staticClass() {
  return concreteClass<NBXAttributeString>("NBXAttributeString", kPrimitive);
}
NBXClass* NBXAttributeTime::staticClass() {
  return concreteClass<NBXAttributeTime>("NBXAttributeTime", kNotPrimitive);
}
NBXClass* NBXAttributeTimestamp::staticClass() {
  return concreteClass<NBXAttributeTimestamp>("NBXAttributeTimestamp", kNotPrimitive);
}
NBXClass* NBXAttributeVec2f::staticClass() {
  return concreteClass<NBXAttributeVec2f>("NBXAttributeVec2f", kNotPrimitive);
}
NBXClass* NBXAttributeVec2s::staticClass() {
  return concreteClass<NBXAttributeVec2s>("NBXAttributeVec2s", kNotPrimitive);
}
NBXClass* NBXAttributeVec3f::staticClass() {
  return concreteClass<NBXAttributeVec3f>("NBXAttributeVec3f", kNotPrimitive);
}
NBXClass* NBXAttributeVec4f::staticClass() {
  return concreteClass<NBXAttributeVec4f>("NBXAttributeVec4f", kNotPrimitive);
}
NBXClass* NBXAttributeVecNf::staticClass() {
  return concreteClass<NBXAttributeVecNf>("NBXAttributeVecNf", kNotPrimitive);
}
NBXClass* NBXAttributeWString::staticClass() {
  return concreteClass<NBXAttributeWString>("NBXAttributeWString", kNotPrimitive);
}

static const NBXClassRegistration kRegistrations[] = {
    NBXClassRegistration(&NBXAttribute::staticClass),
    NBXClassRegistration(&NBXAttributeBool::staticClass),
    NBXClassRegistration(&NBXAttributeBoolMatrix16::staticClass),
    NBXClassRegistration(&NBXAttributeBuffer::staticClass),
    NBXClassRegistration(&NBXAttributeColor::staticClass),
    NBXClassRegistration(&NBXAttributeDate::staticClass),
    NBXClassRegistration(&NBXAttributeDouble::staticClass),
    NBXClassRegistration(&NBXAttributeEnum::staticClass),
    NBXClassRegistration(&NBXAttributeFloat::staticClass),
    NBXClassRegistration(&NBXAttributeInt32::staticClass),
    NBXClassRegistration(&NBXAttributeInt64::staticClass),
    NBXClassRegistration(&NBXAttributeString::staticClass),
    NBXClassRegistration(&NBXAttributeTime::staticClass),
    NBXClassRegistration(&NBXAttributeTimestamp::staticClass),
    NBXClassRegistration(&NBXAttributeVec2f::staticClass),
    NBXClassRegistration(&NBXAttributeVec2s::staticClass),
    NBXClassRegistration(&NBXAttributeVec3f::staticClass),
    NBXClassRegistration(&NBXAttributeVec4f::staticClass),
    NBXClassRegistration(&NBXAttributeVecNf::staticClass),
    NBXClassRegistration(&NBXAttributeWString::staticClass),
};
