// The members of NBXAttribute, of its single-channel base and of the two
// attribute failures.
#include "object/attribute/attribute.h"

#include "base/class_name.h"
#include "object/attribute/attribute_exception.h"
#include "object/attribute/single_channel_attribute.h"
#include "object/reflection/class.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <cstring>
#include <ostream>
#include <typeinfo>

const char* const NBXAttribute::kUndefinedText = "<undefined>";

NBXAttribute& NBXAttribute::operator=(const NBXAttribute& source) {
  // Goes through fromAttribute and so through virtual calls: assigning by way of base references
  // still runs the derived class's own assignTyped or text parsing.
  if (&source != this) fromAttribute(source);
  return *this;
}

int NBXAttribute::getHashValue() const {
  throw NBXAttributeGetHashValueNotImplementedException(getClass()->getName());
}

NBXString NBXAttribute::toString() const {
  return isDefined() ? valueToString() : NBXString(kUndefinedText);
}

bool NBXAttribute::equals(const NBXAttribute& other) const {
  // Compares no values, so two defined attributes of one class count as equal here; value classes
  // add that comparison. The typeid test is what makes their static_cast of other valid.
  return isDefined() == other.isDefined() && typeid(*this) == typeid(other);
}

double NBXAttribute::getDoubleOrZero() const { return isDefined() ? getDouble() : 0.0; }

NBXString NBXAttribute::getChannelName(int) const { return NBXString(); }

double NBXAttribute::getChannelValue(int) const { return 0.0; }

void NBXAttribute::setChannelValueByName(const NBXString&, double value) {
  setChannelValue(0, value);
}

bool NBXAttribute::isColorCompatible() const { return false; }

void NBXAttribute::print(std::ostream& out) const { out << toString(); }

// Converts whatever toString gives, so an undefined attribute has its "<undefined>" text parsed;
// getIntOrZero tests the state first.
int NBXAttribute::getInt() const { return toString().toInt(); }

double NBXAttribute::getDouble() const { return toString().toDouble(); }

void NBXAttribute::checkDefined() const {
  if (!isDefined()) throw NBXUndefinedAttributeValue(runTimeClassName(typeid(*this)));
}

void NBXAttribute::fromString(const NBXString& text) {
  const size_t undefinedLength = std::strlen(kUndefinedText);
  // The length test comes first so that memcmp stays inside text and a longer text that merely
  // starts with the marker counts as a value: "<undefined>x" has 12 characters against 11 and goes
  // to valueFromString.
  if (static_cast<size_t>(text.length()) == undefinedLength &&
      std::memcmp(text.c_str(), kUndefinedText, undefinedLength) == 0) {
    setUndefined();
  } else {
    valueFromString(text);
  }
}

void NBXAttribute::fromAttribute(const NBXAttribute& source) {
  // Must precede assignTyped, which in the value classes goes through setValue and would turn an
  // undefined source into a defined target.
  if (!source.isDefined()) {
    setUndefined();
  } else if (!assignTyped(source)) {
    // The source is defined here, yet if its value reads exactly as kUndefinedText, fromString
    // still makes the target undefined.
    fromString(source.toString());
  }
}

int NBXAttribute::getIntOrZero() const { return isDefined() ? getInt() : 0; }

NBXKey NBXAttribute::getKeyOrUndefined() const {
  return isDefined() ? getKey() : NBXKey(kUndefinedText);
}

std::ostream& operator<<(std::ostream& out, const NBXAttribute& attribute) {
  attribute.print(out);
  return out;
}

void NBXSingleChannelAttribute::write(NBXPersistentOutputStream& out) const {
  NBXAttribute::write(out);
  // The flag byte sits between the base part and the value a subclass appends; read has to take
  // them in the same order.
  out.writeUInt8(defined_ ? 1 : 0);
}

void NBXSingleChannelAttribute::read(NBXPersistentInputStream& in) {
  NBXAttribute::read(in);
  defined_ = in.readUInt8() != 0;
}

// Ignores the number and marks the attribute defined; a class that keeps a value overrides this,
// as NBXAttributeBool does through setValue.
void NBXSingleChannelAttribute::setChannelValue(int, double) { defined_ = true; }

void NBXUndefinedAttributeValue::print(std::ostream& out) const {
  out << "Undefined value of type " << typeName_;
}

void NBXAttributeGetHashValueNotImplementedException::print(std::ostream& out) const {
  out << "Attribute " << className_ << " not implemented getHashValue method\n";
}
