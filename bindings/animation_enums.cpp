/*
 * Builds the tables that tie value names to ids for the play mode, the before and after modes, and
 * the keyframe interpolation. Each enumeration() keeps its table in a function-local static,
 * filled through buildEnumeration on the first call and returned by address on later ones. The
 * QVAnimationEnum constructors call enumeration() for the table they hand to NBXAttributeEnum, so
 * even a value made during static initialisation finds its table filled.
 */
#include "bindings/animation_enums.h"

#include <initializer_list>

namespace {

struct EnumValue {
  const char* name;
  int id;
};

// Never destroyed: attributes of any lifetime point at it.
const NBXEnumDescriptor* buildEnumeration(const char* name,
                                          std::initializer_list<EnumValue> values) {
  auto* enumeration = new NBXEnumDescriptor(name);
  for (const EnumValue& value : values) enumeration->addValue(value.name, value.id);
  return enumeration;
}

}  // namespace

const NBXEnumDescriptor* QVActivateAnimationOptionsPlayModeEnum::enumeration() {
  static const NBXEnumDescriptor* const enumeration =
      buildEnumeration("QVActivateAnimationOptionsPlayModeEnum",
                       {{"MFIRST", 0}, {"MFORWARD", 1}, {"MBACKWARD", 2}, {"MLAST", 3},
                        {"MDEMAND", 4}, {"MSTOP", 5}});
  return enumeration;
}

// Ids belong to their own table: "LINEAR" is 4 here but 0 in QVChannelInterpolationEnum, so an id
// must not be carried from one to the other.
const NBXEnumDescriptor* QVChannelBeyondEnum::enumeration() {
  static const NBXEnumDescriptor* const enumeration =
      buildEnumeration("QVChannelBeyondEnum", {{"CONSTANT", 0},
                                               {"CYCLE", 1},
                                               {"CYCLE_OFFSET", 2},
                                               {"IDENTITY", 3},
                                               {"LINEAR", 4},
                                               {"OSCILLATE", 5},
                                               {"RELATIVE", 6}});
  return enumeration;
}

const NBXEnumDescriptor* QVChannelInterpolationEnum::enumeration() {
  static const NBXEnumDescriptor* const enumeration = buildEnumeration(
      "QVChannelInterpolationEnum",
      {{"LINEAR", 0}, {"SMOOTH", 1}, {"FLAT", 2}, {"STEP", 3}, {"FIXED", 4}});
  return enumeration;
}
