// QVZonesState: the on/off states of the graphics server's named zones, a
// table from zone name to bool that travels both ways: in the set-zone-state
// command, in the zone-state packets and in the zone notifications.
//
//   QVZonesState zones;
//   zones.set("lower-third", true);
//   zones.reset("ticker");               // added, off
//   zones.print(out);                    // "lower-third=1, ticker=0" in some order
//
// Names are compared byte for byte, case-sensitive ("Z" and "z" are two
// zones). The order of the entries is the table's own hash order; nothing
// may depend on it.
//
// Stream form: the count as a uint32 item, then per entry the name as a
// string item (type 11) and the state as a uint8 item, 1 on and 0 off. A read
// merges into the table: zones in the stream take its states (the last of
// equal names wins), the others keep theirs. The count comes from the peer,
// so nothing is reserved from it; a failed read keeps the entries read before
// the failure.
//
// Threads: a value used by one thread at a time.
#ifndef CLIENT_ZONES_STATE_H
#define CLIENT_ZONES_STATE_H

#include "base/string.h"
#include "object/reflection/reflection_name.h"

#include <iosfwd>
#include <unordered_map>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

class QVZonesState {
public:
  using Entries =
      std::unordered_map<NBXString, bool, NBXReflectionName::Hash, NBXReflectionName::Equal>;

  // Adds the zone when missing.
  void set(const NBXString& name, bool state) { entries_[name] = state; }
  // Off, adding the zone when missing.
  void reset(const NBXString& name) { set(name, false); }
  void setAll(bool state);
  // The zone's state; for a zone not in the table, false and the ERROR report
  // "QVZonesState::get: Get for zone <name> was not prepared!".
  bool get(const NBXString& name) const;
  bool has(const NBXString& name) const { return entries_.count(name) != 0; }
  void remove(const NBXString& name) { entries_.erase(name); }
  void clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  Entries::const_iterator begin() const { return entries_.begin(); }
  Entries::const_iterator end() const { return entries_.end(); }

  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);
  // "name=1" or "name=0" per entry, separated by ", ".
  void print(std::ostream& out) const;

private:
  Entries entries_;
};

#endif
