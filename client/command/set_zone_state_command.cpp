/*
 * Moves the unnamed zone entry to a real zone, replaces the table on a read, and registers the
 * command's class.
 */
#include "client/command/set_zone_state_command.h"

#include "object/reflection/class_registration.h"

void QVSetZoneStateCommand::applyZoneName(const NBXString& zone) {
  const NBXString unnamed;
  if (!zones_.has(unnamed)) return;
  // The state is fetched before the removal; if zone is empty too, the entry simply comes back.
  const bool state = zones_.get(unnamed);
  zones_.remove(unnamed);
  zones_.set(zone, state);
}

void QVSetZoneStateCommand::read(NBXPersistentInputStream& in) {
  zones_.clear();
  QVCommandOf::read(in);
}

NBXString QVSetZoneStateCommand::toString() const { return "SetZone"; }

static const NBXClassRegistration registerSetZoneState(&QVSetZoneStateCommand::staticClass);
