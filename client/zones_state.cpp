/*
 * Moves a table of zone states through a stream and forms its text. write and read use the same
 * item order, so a change to one needs the same change in the other. A lookup that misses is
 * reported and adds no entry.
 */
#include "client/zones_state.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"
#include "system/log/report.h"

#include <ostream>

void QVZonesState::setAll(bool state) {
  for (auto& entry : entries_) entry.second = state;
}

bool QVZonesState::get(const NBXString& name) const {
  auto entry = entries_.find(name);
  if (entry != entries_.end()) return entry->second;
  NBXReportError() << "QVZonesState::get: Get for zone " << name << " was not prepared!"
                   << std::endl;
  return false;
}

void QVZonesState::write(NBXPersistentOutputStream& out) const {
  out.writeUInt32(static_cast<unsigned int>(entries_.size()));
  for (const auto& entry : entries_) {
    out.writeString(entry.first);
    out.writeUInt8(entry.second ? 1 : 0);
  }
}

void QVZonesState::read(NBXPersistentInputStream& in) {
  NBXString name;
  // A count of zero reads no entries and leaves the table unchanged.
  for (unsigned int count = in.readUInt32(); count > 0; --count) {
    in.readString(name);
    set(name, in.readUInt8() != 0);
  }
}

void QVZonesState::print(std::ostream& out) const {
  // Empty before the first entry, so no separator leads the text.
  const char* separator = "";
  for (const auto& entry : entries_) {
    out << separator << entry.first << '=' << (entry.second ? 1 : 0);
    separator = ", ";
  }
}
