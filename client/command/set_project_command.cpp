/*
 * Describes the set-project command, turning the wide project name into narrow text, and registers
 * its class.
 */
#include "client/command/set_project_command.h"

#include "object/reflection/class_registration.h"

NBXString QVSetProjectCommand::toString() const {
  return NBXString::format("SetProject %s", project_.toString().c_str());
}

static const NBXClassRegistration registerSetProject(&QVSetProjectCommand::staticClass);
