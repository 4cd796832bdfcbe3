/*
 * Holds a byte buffer beside the defined flag of the single-channel base. New values enter through
 * setValue, which also marks the attribute defined, and leave through getValue, which throws while
 * it is undefined. Copying, comparing, streaming and printing use the stored buffer directly, so
 * they work in either state.
 */
#include "object/attribute/attribute_buffer.h"

#include "object/attribute/attribute_class_definition.h"
#include "object/reflection/class_registration.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <sstream>

NBXAttributeBuffer& NBXAttributeBuffer::operator=(const NBXAttributeBuffer& other) {
  value_ = other.value_;
  copyDefinedFrom(other);
  return *this;
}

NBXAttributeBuffer& NBXAttributeBuffer::operator=(const NBXBuffer& value) {
  setValue(value);
  return *this;
}

void NBXAttributeBuffer::write(NBXPersistentOutputStream& out) const {
  NBXSingleChannelAttribute::write(out);
  out.writeBinary(value_);
}

void NBXAttributeBuffer::read(NBXPersistentInputStream& in) {
  NBXSingleChannelAttribute::read(in);
  // The buffer follows the flag even when the flag says undefined, because write emits both
  // unconditionally; skipping it would misplace later reads.
  in.readBinary(value_);
}

bool NBXAttributeBuffer::equals(const NBXAttribute& other) const {
  return NBXAttribute::equals(other) && value_ == static_cast<const NBXAttributeBuffer&>(other).value_;
}

bool NBXAttributeBuffer::assignTyped(const NBXAttribute& source) {
  const auto* other = dynamic_cast<const NBXAttributeBuffer*>(&source);
  if (!other) return false;
  // getValue throws for an undefined source, so a direct caller has to test the state first, as
  // fromAttribute does.
  setValue(other->getValue());
  return true;
}

NBXString NBXAttributeBuffer::valueToString() const {
  std::ostringstream text;
  value_.print(text);
  // One copy of the stream's text supplies both the pointer and the length.
  const std::string printed = text.str();
  return NBXString(printed.c_str(), static_cast<int32_t>(printed.size()));
}

const NBXBuffer& NBXAttributeBuffer::getValue() const {
  checkDefined();
  return value_;
}

void NBXAttributeBuffer::setValue(const NBXBuffer& value) {
  value_ = value;
  setDefined();
}

NBXClass* NBXAttributeBuffer::staticClass() {
  static NBXClassEx* type = nullptr;
  return nbxDefineAttributeClass(type, "NBXAttributeBuffer", false,
                                 &nbxCreateAttribute<NBXAttributeBuffer>);
}

static const NBXClassRegistration registerAttributeBuffer(&NBXAttributeBuffer::staticClass);
