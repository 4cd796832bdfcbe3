/*
 * Holds a float next to the inherited defined flag. Channel values, plain floats and the three
 * accepted attribute types are converted to float first and then go through setValue, which also
 * marks the attribute defined. Copy assignment bypasses that path and takes number and flag as
 * they are, so an undefined source can be copied.
 */
#include "object/attribute/attribute_float.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_int32.h"
#include "object/reflection/class_registration.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

NBXAttributeFloat& NBXAttributeFloat::operator=(const NBXAttributeFloat& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeFloat& NBXAttributeFloat::operator=(float value) {
  setValue(value);
  return *this;
}

void NBXAttributeFloat::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeFloat(value_);
}

void NBXAttributeFloat::read(NBXPersistentInputStream& in) {
  // Reads in the order write uses, flag and then number; changing one side alone would misread the
  // stream.
  NBXSingleChannelAttribute::read(in);
  value_ = in.readFloat();
}

bool NBXAttributeFloat::equals(const NBXAttribute& other) const {
  // Short-circuiting protects the cast, which is valid only for a float attribute. The numbers are
  // compared exactly, with no tolerance.
  return NBXAttribute::equals(other) && value_ == static_cast<const NBXAttributeFloat&>(other).value_;
}

void NBXAttributeFloat::setChannelValue(int, double value) { setValue(nbxToFloat(value)); }

bool NBXAttributeFloat::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeFloat*>(&source)) {
    setValue(other->getValue());
  } else if (const auto* dual = dynamic_cast<const NBXAttributeDouble*>(&source)) {
    setValue(nbxToFloat(dual->getValue()));
  } else if (const auto* int32 = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    // A float holds whole numbers exactly up to 16777216; beyond that the conversion may round, so
    // 16777217 arrives as 16777216.
    setValue(static_cast<float>(int32->getValue()));
  } else {
    return false;
  }
  return true;
}

NBXKey NBXAttributeFloat::getKey() const {
  NBXKey key("F");
  // Uses the stored bytes without a defined check, so building a key does not throw for an
  // undefined attribute. As bytes, 0.0 and -0.0 give different keys.
  key.appendFloat(value_);
  return key;
}

int NBXAttributeFloat::getInt() const {
  // The half is moved away from zero before truncation: -1.5 becomes -2.0 and gives -2, -0.4
  // becomes -0.9 and gives 0.
  return nbxTruncateToInt32(value_ >= 0 ? value_ + 0.5f : value_ - 0.5f);
}

float NBXAttributeFloat::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeFloat::setValue(float value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeFloat::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeFloat", true, &nbxCreateAttribute<NBXAttributeFloat>);
}

static const NBXClassRegistration registerAttributeFloat(&NBXAttributeFloat::staticClass);
