/*
 * Makes the animation options usable by name: small lambdas forward to the options' own methods,
 * and a class descriptor lists them with their result and parameter types. A call by name finds
 * its method in the descriptor, and the binding passes the object and the converted arguments to
 * the lambda. The descriptor is built on the first call of staticClass and shared from then on by
 * getClass and the registration at the end. The options themselves live in the object, so the
 * bindings hold no state.
 */
#include "bindings/activate_animation_options_object.h"

#include "bindings/animation_enums.h"
#include "bindings/binding.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class_registration.h"

namespace {

using Options = QVActivateAnimationOptionsObject;
using Bind = NBXBinding<Options>;
using PlayMode = QVActivateAnimationOptionsPlayModeEnum;
using Text = NBXValue<NBXAttributeString>;
using Number = NBXValue<NBXAttributeFloat>;

// The lambdas capture nothing and are constexpr because they are passed to Bind::method as
// template arguments, which must be known at compile time. The play mode travels as a plain int
// here; its enum type appears only in the binding.
constexpr auto getPlayMode = [](Options& self) { return self.getPlayMode(); };
constexpr auto setPlayMode = [](Options& self, int mode) { self.setPlayMode(mode); };
constexpr auto getPlayModeToString = [](Options& self) { return self.getPlayModeToString(); };
constexpr auto setPlayModeFromString = [](Options& self, const NBXString& text) {
  self.setPlayModeFromString(text);
};
// The lambda names are shorter than the registered ones: this one is published as
// "getOffsetToFloat", and skip and end follow the same pattern.
constexpr auto getOffset = [](Options& self) { return self.getOffsetToFloat(); };
constexpr auto setOffset = [](Options& self, float seconds) { self.setOffsetFromFloat(seconds); };
constexpr auto getSkip = [](Options& self) { return self.getSkipToFloat(); };
constexpr auto setSkip = [](Options& self, float seconds) { self.setSkipFromFloat(seconds); };
constexpr auto getEnd = [](Options& self) { return self.getEndToFloat(); };
constexpr auto setEnd = [](Options& self, float seconds) { self.setEndFromFloat(seconds); };
constexpr auto getEnableFinish = [](Options& self) { return self.getEnableFinish(); };
constexpr auto setEnableFinish = [](Options& self, bool enable) { self.setEnableFinish(enable); };
constexpr auto getName = [](Options& self) { return self.getName(); };
constexpr auto setName = [](Options& self, const NBXString& name) { self.setName(name); };
constexpr auto setWatchID = [](Options& self, int32_t id) { self.setWatchID(id); };
constexpr auto setSpeed = [](Options& self, float speed) { self.setSpeed(speed); };

// Creates a new descriptor on each call, so it must be reached through staticClass, which calls it
// once.
NBXClass* defineOptionsClass() {
  NBXClassEx* type =
      NBXClassEx::createNamed("QVActivateAnimationOptionsObject", NBXModifiers::kClass);
  type->addConstructor(Bind::constructor());
  // The template arguments are the lambda, the result type and then one type for each parameter
  // after self. They must agree with the lambda's signature, while the string is the name that
  // callers look up.
  type->addMethod(Bind::method<getPlayMode, NBXReturns<PlayMode>>("getPlayMode"));
  type->addMethod(Bind::method<setPlayMode, NBXNoResult, NBXValue<PlayMode>>("setPlayMode"));
  type->addMethod(
      Bind::method<getPlayModeToString, NBXReturns<NBXAttributeString>>("getPlayModeToString"));
  type->addMethod(
      Bind::method<setPlayModeFromString, NBXNoResult, Text>("setPlayModeFromString"));
  type->addMethod(Bind::method<getOffset, NBXReturns<NBXAttributeFloat>>("getOffsetToFloat"));
  type->addMethod(Bind::method<setOffset, NBXNoResult, Number>("setOffsetFromFloat"));
  type->addMethod(Bind::method<getSkip, NBXReturns<NBXAttributeFloat>>("getSkipToFloat"));
  type->addMethod(Bind::method<setSkip, NBXNoResult, Number>("setSkipFromFloat"));
  type->addMethod(Bind::method<getEnd, NBXReturns<NBXAttributeFloat>>("getEndToFloat"));
  type->addMethod(Bind::method<setEnd, NBXNoResult, Number>("setEndFromFloat"));
  type->addMethod(Bind::method<getEnableFinish, NBXReturns<NBXAttributeBool>>("getEnableFinish"));
  type->addMethod(
      Bind::method<setEnableFinish, NBXNoResult, NBXValue<NBXAttributeBool>>("setEnableFinish"));
  type->addMethod(Bind::method<getName, NBXReturns<NBXAttributeString>>("getName"));
  type->addMethod(Bind::method<setName, NBXNoResult, Text>("setName"));
  type->addMethod(
      Bind::method<setWatchID, NBXNoResult, NBXValue<NBXAttributeInt32>>("setWatchID"));
  type->addMethod(Bind::method<setSpeed, NBXNoResult, Number>("setSpeed"));
  return type;
}

}  // namespace

// Being virtual, this gives the options descriptor even when the object is held as an NBXObject.
const NBXClass* QVActivateAnimationOptionsObject::getClass() const { return staticClass(); }

// The local static is initialised on the first call, and the language makes concurrent first calls
// wait for it. Callers therefore get one and the same pointer, even if they run before this file's
// own static objects are set up.
NBXClass* QVActivateAnimationOptionsObject::staticClass() {
  static NBXClass* const descriptor = defineOptionsClass();
  return descriptor;
}

// Takes the function's address rather than a finished descriptor, so naming the class here does
// not depend on the order in which static objects are initialised.
static const NBXClassRegistration registerOptionsObject(
    &QVActivateAnimationOptionsObject::staticClass);
