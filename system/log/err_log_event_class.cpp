// The reflected definition of NBXErrLogEvent: no superclass, no constructor
// (events are made by the error log and by the client, never by name), and
// six getters, each returning a new attribute that the caller owns.
#include "system/log/err_log_event.h"

#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/method_ex.h"
#include "object/reflection/modifiers.h"
#include "object/reflection/reflection_exception.h"

namespace {

using Getter = NBXObject* (*)(const NBXErrLogEvent& event);

// The reflected call of one getter: no arguments, and self must be an event.
template <Getter get>
NBXObject* invokeGetter(NBXObject* self, int argumentCount, NBXObject**) {
  // The count is tested before the object, so a call with one argument on a foreign object reports
  // the count, not the type.
  if (argumentCount != 0) throw NBXInvalidArgumentCountException();
  // The cast gives null for a null self as well as for an object of another class, so both end in
  // the type exception below.
  const auto* event = dynamic_cast<const NBXErrLogEvent*>(self);
  if (!event) throw NBXInvalidArgumentTypeException();
  return get(*event);
}

// The level leaves as its text, so a value outside the enum, such as 9, arrives as "?" and not as
// a number.
NBXObject* typeStringAttribute(const NBXErrLogEvent& e) {
  return new NBXAttributeString(NBXString(e.getTypeString()));
}
NBXObject* areaAttribute(const NBXErrLogEvent& e) { return new NBXAttributeString(e.getArea()); }
NBXObject* timeStringAttribute(const NBXErrLogEvent& e) {
  return new NBXAttributeString(e.getTimeString());
}
NBXObject* sourceFileNameAttribute(const NBXErrLogEvent& e) {
  return new NBXAttributeString(e.getSourceFileName());
}
NBXObject* sourceLineNumberAttribute(const NBXErrLogEvent& e) {
  return new NBXAttributeInt32(e.getSourceLineNumber());
}
NBXObject* messageAttribute(const NBXErrLogEvent& e) {
  return new NBXAttributeString(e.getMessage());
}

}  // namespace

const NBXClass* NBXErrLogEvent::getClass() const { return staticClass(); }

NBXClass* NBXErrLogEvent::staticClass() {
  // The descriptor is built on the first call and only once, even if several threads arrive
  // together. Should defineClass throw, nothing is stored and the next call tries again.
  static NBXClass* const descriptor = defineClass();
  return descriptor;
}

NBXClassEx* NBXErrLogEvent::defineClass() {
  NBXClass* const string = NBXAttributeString::staticClass();
  // Each row names a getter as a template argument, so every invoker is a plain function pointer
  // with no state of its own. The return type must be the class of the attribute the getter makes:
  // the line number is the one int32 here, the other five are strings. A new getter needs a
  // function above and a row here.
  const struct {
    const char* name;
    NBXClass* returnType;
    NBXMethodEx::Invoker invoker;
  } methods[] = {
      {"getTypeString", string, &invokeGetter<typeStringAttribute>},
      {"getArea", string, &invokeGetter<areaAttribute>},
      {"getTimeString", string, &invokeGetter<timeStringAttribute>},
      {"getSourceFileName", string, &invokeGetter<sourceFileNameAttribute>},
      {"getSourceLineNumber", NBXAttributeInt32::staticClass(),
       &invokeGetter<sourceLineNumberAttribute>},
      {"getMessage", string, &invokeGetter<messageAttribute>},
  };
  NBXClassEx* type = NBXClassEx::createNamed("NBXErrLogEvent", NBXModifiers::kClass);
  for (const auto& entry : methods) {
    NBXMethodEx* method = new NBXMethodEx;
    method->setName(entry.name);
    method->setReturnType(entry.returnType);
    method->setInvoker(entry.invoker);
    type->addMethod(method);
  }
  return type;
}

// The registration gets the function, not its result, so this line itself does not build the
// descriptor.
static const NBXClassRegistration registerErrLogEvent(&NBXErrLogEvent::staticClass);
