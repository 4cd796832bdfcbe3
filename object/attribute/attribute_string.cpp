/*
 * Holds 8-bit text next to the inherited defined flag and lets it stand in for a number on the
 * channel interface. Reading a channel parses the text, and setting one formats the number and
 * stores the result through setValue, the same path that plain assignment and conversion from
 * other text attributes take. Only getValue checks the flag here; channel reads, printing and
 * writing use the stored text as it is.
 */
#include "object/attribute/attribute_string.h"

#include "base/wstring.h"
#include "object/attribute/attribute_class_definition.h"
#include "object/attribute/attribute_wstring.h"
#include "object/reflection/class_registration.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <cstdlib>

NBXAttributeString& NBXAttributeString::operator=(const NBXAttributeString& other) {
  // Copies the text directly, not through getValue, so that an undefined source can be assigned
  // along with its state.
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeString& NBXAttributeString::operator=(const NBXString& value) {
  setValue(value);
  return *this;
}

void NBXAttributeString::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeString(value_);
}

void NBXAttributeString::read(NBXPersistentInputStream& in) {
  // Flag first, then text, matching write.
  NBXSingleChannelAttribute::read(in);
  value_ = in.readString();
}

bool NBXAttributeString::equals(const NBXAttribute& other) const {
  // The text may be compared only after the base comparison has passed, because the cast requires
  // a String attribute.
  return NBXAttribute::equals(other) &&
         value_.compare(static_cast<const NBXAttributeString&>(other).value_) == 0;
}

// Never fails on odd text: "12abc" gives 12, and text without a leading number, the empty one
// included, gives 0.
double NBXAttributeString::getChannelValue(int) const { return std::atof(value_.c_str()); }

// The number is stored with six decimals, so 1.5 becomes "1.500000" and finer digits are lost on
// the next channel read.
void NBXAttributeString::setChannelValue(int, double value) { setValue(NBXString(value)); }

void NBXAttributeString::print(std::ostream& out) const { value_.writeQuoted(out); }

bool NBXAttributeString::assignTyped(const NBXAttribute& source) {
  if (const auto* other = dynamic_cast<const NBXAttributeString*>(&source)) {
    setValue(other->getValue());
  } else if (const auto* wide = dynamic_cast<const NBXAttributeWString*>(&source)) {
    // The wide text is converted before setValue runs, so the stored value is already 8-bit.
    setValue(wide->getValue().toString());
  } else {
    return false;
  }
  return true;
}

const NBXString& NBXAttributeString::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeString::setValue(const NBXString& value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeString::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeString", true, &nbxCreateAttribute<NBXAttributeString>);
}

static const NBXClassRegistration registerAttributeString(&NBXAttributeString::staticClass);
