/*
 * Fills in a missing zone name, formats the command's readable text and registers its class during
 * static initialisation.
 */
#include "client/command/activate_action_command.h"

#include "object/reflection/class_registration.h"

void QVActivateActionCommand::applyZoneName(const NBXString& zone) {
  // Once a non-empty zone is stored, later calls change nothing.
  if (zoneName_.isEmpty()) zoneName_ = zone;
}

NBXString QVActivateActionCommand::toString() const {
  return NBXString::format("ActivateAction %s on %s", actionName_.c_str(), target_.c_str());
}

static const NBXClassRegistration registerActivateAction(&QVActivateActionCommand::staticClass);
