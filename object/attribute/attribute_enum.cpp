/*
 * Keeps an enumeration value as an id and checks it against the descriptor. Channel values,
 * numeric sources and text go through setKnownId, which answers an unknown id with false; setValue
 * and read look up the id's name instead and let that lookup throw.
 */
#include "object/attribute/attribute_enum.h"

#include "object/attribute/value_attribute_rules.h"
#include "object/root/enum_exception.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

NBXAttributeEnum::NBXAttributeEnum(const NBXEnumDescriptor* descriptor, int id)
    : descriptor_(descriptor) {
  // Runs in the body because setValue needs descriptor_ already set; if the id is unknown the
  // exception leaves the constructor and no object exists.
  setValue(id);
}

NBXAttributeEnum& NBXAttributeEnum::operator=(const NBXAttributeEnum& source) {
  NBXAttribute::operator=(source);
  return *this;
}

void NBXAttributeEnum::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeString(descriptor_->getName());
  out.writeInt32(id_);
}

void NBXAttributeEnum::read(NBXPersistentInputStream& in) {
  NBXSingleChannelAttribute::read(in);
  if (in.readString().compare(descriptor_->getName()) != 0) {
    throw NBXPersistentReadException2("Enum class doesn't match");
  }
  id_ = in.readInt32();
  descriptor_->nameForId(id_);
}

bool NBXAttributeEnum::equals(const NBXAttribute& other) const {
  return NBXAttribute::equals(other) && id_ == static_cast<const NBXAttributeEnum&>(other).id_;
}

void NBXAttributeEnum::setChannelValue(int, double value) {
  setKnownId(nbxNudgedToInt32(value, 0.5));
}

bool NBXAttributeEnum::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeEnum*>(&source)) {
    // Descriptors are matched by name, not by pointer, so separate descriptor objects for one
    // enumeration are compatible. The id is then taken without a lookup.
    if (other->descriptor_->getName().compare(descriptor_->getName()) != 0) return false;
    id_ = other->id_;
    setDefined();
    return true;
  }
  return nbxIsNumericAttribute(source) && setKnownId(source.getIntOrZero());
}

NBXKey NBXAttributeEnum::getKey() const { return NBXKey(NBXString::format("AEnum:%d", id_)); }

void NBXAttributeEnum::valueFromString(const NBXString& text) {
  try {
    setKnownId(descriptor_->idForName(text));
    return;
  } catch (const NBXEnumNameNotFoundException&) {
    // A value name wins over a number. Text 2.7 that is no name becomes 3.2 and then id 3; if the
    // descriptor lacks 3, the bare throw passes on the original name-not-found exception.
    if (!text.isNumber()) throw;
    const int id = text.isInteger() ? text.toInt() : nbxNudgedToInt32(text.toFloat(), 0.5);
    if (!setKnownId(id)) throw;
  }
}

int NBXAttributeEnum::getValue() const {
  checkDefined();
  return id_;
}

void NBXAttributeEnum::setValue(int id) {
  // Called for its exception alone, the name being dropped; it must stay ahead of the store.
  descriptor_->nameForId(id);
  id_ = id;
  setDefined();
}

bool NBXAttributeEnum::setKnownId(int id) {
  if (!descriptor_->hasId(id)) return false;
  id_ = id;
  setDefined();
  return true;
}
