/*
 * Holds a double next to a defined flag kept by the base classes. setValue stores the number and
 * raises the flag, and both plain assignment and conversion from other attributes go through it,
 * while copying and streaming handle number and flag separately. getValue checks the flag first;
 * equality, rounding and writing use the stored number directly.
 */
#include "object/attribute/attribute_double.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/reflection/class_registration.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

NBXAttributeDouble& NBXAttributeDouble::operator=(const NBXAttributeDouble& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeDouble& NBXAttributeDouble::operator=(double value) {
  setValue(value);
  return *this;
}

void NBXAttributeDouble::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeDouble(value_);
}

void NBXAttributeDouble::read(NBXPersistentInputStream& in) {
  // The flag comes first because write puts it ahead of the number; the two methods must keep the
  // same order.
  NBXSingleChannelAttribute::read(in);
  value_ = in.readDouble();
}

bool NBXAttributeDouble::equals(const NBXAttribute& other) const {
  // The base comparison has to pass before the cast runs, since the cast is valid only on a double
  // attribute. A stored NaN makes the result false, even against itself.
  return NBXAttribute::equals(other) && value_ == static_cast<const NBXAttributeDouble&>(other).value_;
}

bool NBXAttributeDouble::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeDouble*>(&source)) {
    setValue(other->getValue());
  } else if (const auto* single = dynamic_cast<const NBXAttributeFloat*>(&source)) {
    setValue(single->getValue());
  } else if (const auto* int32 = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    setValue(int32->getValue());
  } else {
    return false;
  }
  return true;
}

NBXKey NBXAttributeDouble::getKey() const {
  NBXKey key("Double");
  const NBXString text = toString();
  key.append(text.c_str(), text.length());
  return key;
}

int NBXAttributeDouble::getInt() const {
  // The half takes the sign of the value so that truncation rounds both ways: 2.5 becomes 3.0 and
  // gives 3, -2.5 becomes -3.0 and gives -3.
  return nbxTruncateToInt32(value_ >= 0 ? value_ + 0.5 : value_ - 0.5);
}

double NBXAttributeDouble::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeDouble::setValue(double value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeDouble::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeDouble", true, &nbxCreateAttribute<NBXAttributeDouble>);
}

static const NBXClassRegistration registerAttributeDouble(&NBXAttributeDouble::staticClass);
