/*
 * Holds one boolean beside the defined flag of the single-channel base. Text, channel numbers and
 * typed sources all end in setValue, which stores the value and marks it defined in one step. Copy
 * assignment and the stream methods instead carry value and flag separately, so an undefined
 * attribute keeps its stored value.
 */
#include "object/attribute/attribute_bool.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

NBXAttributeBool::NBXAttributeBool(const NBXString& text) { fromString(text); }

NBXAttributeBool& NBXAttributeBool::operator=(const NBXAttributeBool& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeBool& NBXAttributeBool::operator=(bool value) {
  setValue(value);
  return *this;
}

void NBXAttributeBool::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeUInt8(value_ ? 1 : 0);
}

void NBXAttributeBool::read(NBXPersistentInputStream& in) {
  NBXSingleChannelAttribute::read(in);
  value_ = in.readUInt8() != 0;
}

bool NBXAttributeBool::equals(const NBXAttribute& other) const {
  // The base test runs first and guards the cast. Two undefined attributes with different stored
  // values are unequal.
  return NBXAttribute::equals(other) && value_ == static_cast<const NBXAttributeBool&>(other).value_;
}

// Written as a negation because a comparison with NaN is false: value >= 0.5 would turn NaN into
// false.
void NBXAttributeBool::setChannelValue(int, double value) { setValue(!(value < 0.5)); }

bool NBXAttributeBool::assignTyped(const NBXAttribute& source) {
  const auto* other = dynamic_cast<const NBXAttributeBool*>(&source);
  if (!other) return false;
  setValue(other->getValue());
  return true;
}

void NBXAttributeBool::valueFromString(const NBXString& text) { setValue(text.toBool()); }

void NBXAttributeBool::setValue(bool value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeBool::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeBool", true, &nbxCreateAttribute<NBXAttributeBool>);
}

static const NBXClassRegistration registerAttributeBool(&NBXAttributeBool::staticClass);
