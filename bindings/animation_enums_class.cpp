// The class descriptors of the animation enumerations: each a subclass of
// "NBXAttributeEnum" with one constructor (a new undefined value) and no
// method.
#include "bindings/animation_enums.h"

#include "bindings/binding.h"
#include "object/reflection/class_registration.h"

namespace {

// Makes a new descriptor on every call, so it is called from the initialiser of a static in each
// staticClass(); a second call for one class would give it two descriptors.
template <class Enum>
NBXClass* defineEnumClass(const char* name, uint32_t modifiers) {
  NBXClassEx* type = NBXClassEx::createNamed(name, modifiers);
  type->addSuperclass(NBXAttributeEnum::staticClass());
  type->addConstructor(NBXBinding<Enum>::constructor());
  return type;
}

}  // namespace

// The modifiers are a parameter of defineEnumClass because of this class: it passes kClass where
// the two channel enumerations pass kInitial.
NBXClass* QVActivateAnimationOptionsPlayModeEnum::staticClass() {
  static NBXClass* const descriptor = defineEnumClass<QVActivateAnimationOptionsPlayModeEnum>(
      "QVActivateAnimationOptionsPlayModeEnum", NBXModifiers::kClass);
  return descriptor;
}

NBXClass* QVChannelBeyondEnum::staticClass() {
  static NBXClass* const descriptor =
      defineEnumClass<QVChannelBeyondEnum>("QVChannelBeyondEnum", NBXModifiers::kInitial);
  return descriptor;
}

NBXClass* QVChannelInterpolationEnum::staticClass() {
  static NBXClass* const descriptor = defineEnumClass<QVChannelInterpolationEnum>(
      "QVChannelInterpolationEnum", NBXModifiers::kInitial);
  return descriptor;
}

// The registrars get the accessor, not a finished descriptor, so it does not matter whether a
// registrar or a getClass() call reaches staticClass() first.
static const NBXClassRegistration registerPlayModeEnum(
    &QVActivateAnimationOptionsPlayModeEnum::staticClass);
static const NBXClassRegistration registerBeyondEnum(&QVChannelBeyondEnum::staticClass);
static const NBXClassRegistration registerInterpolationEnum(
    &QVChannelInterpolationEnum::staticClass);
