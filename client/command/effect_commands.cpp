/*
 * Builds the describe texts of the effect commands and registers their descriptors; the stream
 * bodies come from the field lists.
 */
#include "client/command/effect_commands.h"

#include "object/reflection/class_registration.h"

// The text joins parent and name into one address, unlike the wire order of type, name, parent:
// type "X", name "e" and parent "Root" give "Create effect X as Root/e". An empty parent gives
// "/e".
NBXString QVCreateEffectCommand::toString() const {
  return NBXString::format("Create effect %s as %s/%s", effectType_.toString().c_str(),
                           target_.c_str(), effectName_.c_str());
}

NBXString QVActivateEffectCommand::toString() const {
  return NBXString::format("ActivateEffect %s", target_.c_str());
}

NBXString QVDeleteEffectCommand::toString() const {
  return NBXString::format("DeleteEffect %s", target_.c_str());
}

static const NBXClassRegistration registerCreateEffect(&QVCreateEffectCommand::staticClass);
static const NBXClassRegistration registerActivateEffect(&QVActivateEffectCommand::staticClass);
static const NBXClassRegistration registerDeleteEffect(&QVDeleteEffectCommand::staticClass);
