/*
 * Holds a 64-bit integer next to the inherited defined flag. Conversions into it keep the full
 * width where the source allows, with fractional sources nudged and truncated by the shared number
 * helpers, and they finish in setValue, which marks the attribute defined. Going out, the key uses
 * the whole decimal value, whereas getInt keeps just part of it.
 */
#include "object/attribute/attribute_int64.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/reflection/class_registration.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

NBXAttributeInt64& NBXAttributeInt64::operator=(const NBXAttributeInt64& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeInt64& NBXAttributeInt64::operator=(int64_t value) {
  setValue(value);
  return *this;
}

void NBXAttributeInt64::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeInt64(value_);
}

void NBXAttributeInt64::read(NBXPersistentInputStream& in) {
  // Mirrors write: the flag is taken first, then the eight-byte number.
  NBXSingleChannelAttribute::read(in);
  value_ = in.readInt64();
}

bool NBXAttributeInt64::equals(const NBXAttribute& other) const {
  // The left side guards the cast, which is valid only on an Int64 attribute.
  return NBXAttribute::equals(other) && value_ == static_cast<const NBXAttributeInt64&>(other).value_;
}

void NBXAttributeInt64::setChannelValue(int, double value) {
  // The nudge is far smaller than the one for attribute sources: 2.5 as a channel value becomes
  // 2.501 and gives 2, while a Double attribute holding 2.5 gives 3.
  setValue(nbxNudgedToInt64(value, 0.001));
}

bool NBXAttributeInt64::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeInt64*>(&source)) {
    setValue(other->getValue());
  } else if (const auto* int32 = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    // Widening to 64 bits is exact, so this branch needs no rounding helper.
    setValue(int32->getValue());
  } else if (const auto* single = dynamic_cast<const NBXAttributeFloat*>(&source)) {
    setValue(nbxNudgedToInt64(single->getValue(), 0.5));
  } else if (const auto* dual = dynamic_cast<const NBXAttributeDouble*>(&source)) {
    // The half is added whatever the sign, so -2.5 becomes -2.0 and gives -2; an Int32 attribute
    // taking the same source gives -3.
    setValue(nbxNudgedToInt64(dual->getValue(), 0.5));
  } else {
    return false;
  }
  return true;
}

// Tag and number are joined into one string and so form a single key part: 42 gives AI64:42.
NBXKey NBXAttributeInt64::getKey() const { return NBXKey("AI64:" + valueToString()); }

// Wraps where the other conversions saturate: 4294967301, which is 2 to the power 32 plus 5, gives
// 5, and 2147483648 gives -2147483648.
int NBXAttributeInt64::getInt() const { return nbxWrapToInt32(value_); }

int64_t NBXAttributeInt64::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeInt64::setValue(int64_t value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeInt64::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeInt64", true, &nbxCreateAttribute<NBXAttributeInt64>);
}

static const NBXClassRegistration registerAttributeInt64(&NBXAttributeInt64::staticClass);
