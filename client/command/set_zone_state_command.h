// QVSetZoneStateCommand: switches zones of the server on and off. It follows
// the command pattern of client/command/command.h; its body after the
// object-body marker is its zone table in the table's stream form (a uint32
// count, then a name and a uint8 state per zone). A read replaces the table.
//
// The COM command list records a zone change under the empty zone name, and
// applyZoneName moves that entry's state to the title's zone (created, or
// overwritten when present); a table without an empty name stays as it is.
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_SET_ZONE_STATE_COMMAND_H
#define CLIENT_COMMAND_SET_ZONE_STATE_COMMAND_H

#include "client/command/command_fields.h"
#include "client/zones_state.h"

#include <utility>

class QVSetZoneStateCommand : public QVCommandOf<QVSetZoneStateCommand> {
public:
  static constexpr char kWireName[] = "QVSetZoneStateCommand";

  QVSetZoneStateCommand() = default;
  // A copy of the table, or the table itself when it is moved in.
  explicit QVSetZoneStateCommand(QVZonesState zones) : zones_(std::move(zones)) {}

  const QVZonesState& getZones() const { return zones_; }

  void applyZoneName(const NBXString& zone) override;
  // Empties the table first: the table's own read merges.
  void read(NBXPersistentInputStream& in) override;

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.inPlace(self.zones_);
  }
  // "SetZone".
  NBXString toString() const override;

private:
  QVZonesState zones_;
};

#endif
