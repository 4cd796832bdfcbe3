/*
 * Gives the set-attribute command its deep copy and its text form, and registers its class
 * descriptor.
 */
#include "client/command/set_attribute_command.h"

#include "object/reflection/class_registration.h"

QVSetAttributeCommand::QVSetAttributeCommand(const QVSetAttributeCommand& other)
    : NBXDieBase(other),
      QVCommandOf(other),
      attributeName_(other.attributeName_),
      value_(other.value_ ? nbxCloneAs<NBXAttribute>(*other.value_) : nullptr) {}

NBXString QVSetAttributeCommand::toString() const {
  // A text made by value_->toString() lives until the whole return expression ends, so its c_str()
  // is still valid inside format().
  return NBXString::format("Set %s:%s=%s", target_.c_str(), attributeName_.c_str(),
                           value_ ? value_->toString().c_str() : "<null>");
}

static const NBXClassRegistration registerSetAttribute(&QVSetAttributeCommand::staticClass);
