/*
 * Holds UTF-16 text with a defined flag and adapts it to the attribute operations: hashing,
 * streaming, comparison, keys and conversion from numbers or 8-bit text. Stores from outside pass
 * through setValue or setChannelValue, which raise the flag, while same-class assignment and read
 * take the flag from their source.
 */
#include "object/attribute/attribute_wstring.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class_registration.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <cstdint>

NBXAttributeWString& NBXAttributeWString::operator=(const NBXAttributeWString& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeWString& NBXAttributeWString::operator=(const NBXWString& value) {
  setValue(value);
  return *this;
}

int NBXAttributeWString::getHashValue() const {
  uint32_t hash = 0;
  for (int32_t i = 0; i < value_.length(); ++i) {
    // Unsigned arithmetic lets long texts wrap around without undefined behaviour. For "AB": 65 *
    // 3 = 195, then 195 * 8 + 66 * 3 = 1758.
    hash = hash * 8 + 3 * static_cast<uint16_t>(value_.charAt(i));
  }
  return static_cast<int>(hash);
}

void NBXAttributeWString::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeWString(value_);
}

// Mirrors write: the flag comes first, then the text, which is present in the stream even when the
// flag is 0.
void NBXAttributeWString::read(NBXPersistentInputStream& in) {
  NBXSingleChannelAttribute::read(in);
  value_ = in.readWString();
}

bool NBXAttributeWString::equals(const NBXAttribute& other) const {
  // The base test must stay first: the static_cast checks nothing itself and relies on that test
  // to turn away other classes.
  return NBXAttribute::equals(other) &&
         value_.compare(static_cast<const NBXAttributeWString&>(other).value_) == 0;
}

void NBXAttributeWString::setChannelValue(int, double value) {
  value_.setDouble(value);
  setDefined();
}

void NBXAttributeWString::print(std::ostream& out) const { valueToString().writeQuoted(out); }

bool NBXAttributeWString::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeWString*>(&source)) {
    // Goes through getValue, so an undefined source meets checkDefined before anything is stored
    // here.
    setValue(other->getValue());
  } else if (const auto* narrow = dynamic_cast<const NBXAttributeString*>(&source)) {
    setValue(NBXWString(narrow->getValue()));
  } else {
    return false;
  }
  return true;
}

NBXKey NBXAttributeWString::getKey() const {
  NBXKey key;
  key.assign(value_.c_str());
  return key;
}

const NBXWString& NBXAttributeWString::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeWString::setValue(const NBXWString& value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeWString::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeWString", false, &nbxCreateAttribute<NBXAttributeWString>);
}

static const NBXClassRegistration registerAttributeWString(&NBXAttributeWString::staticClass);
