/*
 * Holds a 32-bit integer next to the inherited defined flag, and turns fractional input into whole
 * numbers in a way that depends on the route. Text is truncated, channel values are nudged up
 * slightly and then truncated, and Float and Double attributes are rounded by their own integer
 * conversion. All three end in setValue, which marks the attribute defined.
 */
#include "object/attribute/attribute_int32.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_float.h"
#include "object/reflection/class_registration.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <cstdlib>

NBXAttributeInt32& NBXAttributeInt32::operator=(const NBXAttributeInt32& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeInt32& NBXAttributeInt32::operator=(int value) {
  setValue(value);
  return *this;
}

void NBXAttributeInt32::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeInt32(value_);
}

void NBXAttributeInt32::read(NBXPersistentInputStream& in) {
  // The flag precedes the number in the stream, as write lays it out.
  NBXSingleChannelAttribute::read(in);
  value_ = in.readInt32();
}

bool NBXAttributeInt32::equals(const NBXAttribute& other) const {
  // The cast is valid only on an Int32 attribute, so the base comparison must stay on the left.
  return NBXAttribute::equals(other) && value_ == static_cast<const NBXAttributeInt32&>(other).value_;
}

void NBXAttributeInt32::setChannelValue(int, double value) {
  // The small nudge absorbs floating-point error just below a whole number without rounding
  // ordinary fractions: 4.9995 becomes 5.0005 and gives 5, while 4.9 becomes 4.901 and gives 4.
  setValue(nbxNudgedToInt32(value, 0.001));
}

bool NBXAttributeInt32::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    setValue(other->getValue());
  } else if (dynamic_cast<const NBXAttributeFloat*>(&source) ||
             dynamic_cast<const NBXAttributeDouble*>(&source)) {
    // Asks the source for its integer, so a Double holding 2.5 gives 3 here, where the same number
    // as text or channel value gives 2.
    setValue(source.getIntOrZero());
  } else {
    return false;
  }
  return true;
}

NBXKey NBXAttributeInt32::getKey() const {
  NBXKey key("I32");
  key.appendInt32(value_);
  return key;
}

void NBXAttributeInt32::valueFromString(const NBXString& text) {
  // atof reads a leading number and reports no error: "12abc" gives 12 and "abc" gives 0, and
  // either way the attribute ends up defined. A double holds every 32-bit integer exactly, so the
  // detour loses nothing.
  setValue(nbxTruncateToInt32(std::atof(text.c_str())));
}

int NBXAttributeInt32::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeInt32::setValue(int value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeInt32::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeInt32", true, &nbxCreateAttribute<NBXAttributeInt32>);
}

static const NBXClassRegistration registerAttributeInt32(&NBXAttributeInt32::staticClass);
