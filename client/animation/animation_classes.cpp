// The reflection descriptors of the animation and its channels. Reflection
// only names them here; their constructors and methods are the bindings'.
#include "client/animation/animation.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"

const NBXClass* QVAnimation::getClass() const { return staticClass(); }

NBXClass* QVAnimation::staticClass() {
  static NBXClass* const descriptor =
      NBXClassEx::createNamed("QVAnimation", NBXModifiers::kInitial);
  return descriptor;
}

const NBXClass* QVAnimationChannel::getClass() const { return staticClass(); }

NBXClass* QVAnimationChannel::staticClass() {
  static NBXClass* const descriptor = NBXClassEx::createNamed("QVChannel", NBXModifiers::kClass);
  return descriptor;
}

static const NBXClassRegistration registerAnimation(&QVAnimation::staticClass);
static const NBXClassRegistration registerChannel(&QVAnimationChannel::staticClass);
