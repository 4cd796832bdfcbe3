#include "client/command/set_attribute_command.h"

#include "object/reflection/class_registration.h"

namespace {

// A clone of value when it is an attribute, else null.
NBXAttribute* attributeCloneOf(const NBXAttribute* value) {
  if (!value) return nullptr;
  std::unique_ptr<NBXObject> copy(value->clone());
  auto* attribute = dynamic_cast<NBXAttribute*>(copy.get());
  if (attribute) copy.release();
  return attribute;
}

}  // namespace

QVSetAttributeCommand::QVSetAttributeCommand(const QVSetAttributeCommand& other)
    : NBXDieBase(other),
      QVCommandOf(other),
      attributeName_(other.attributeName_),
      value_(attributeCloneOf(other.value_.get())) {}

NBXString QVSetAttributeCommand::toString() const {
  return NBXString::format("Set %s:%s=%s", target_.c_str(), attributeName_.c_str(),
                           value_ ? value_->toString().c_str() : "<null>");
}

static const NBXClassRegistration registerSetAttribute(&QVSetAttributeCommand::staticClass);
