/*
 * Keys raw pointers by unique id; add and remove both ask the target for it, so the id must not
 * change while the target is entered.
 */
#include "object/root/target_id_to_pointer_map.h"

#include "object/root/target.h"
#include "object/root/target_exception.h"

void NBXTargetIDToPointerMap::add(NBXTarget* target) {
  // An id already present gets the new pointer in place of the old.
  targets_[target->getUniqueId()] = target;
}

NBXTarget* NBXTargetIDToPointerMap::find(uint32_t id) const {
  const auto entry = targets_.find(id);
  if (entry == targets_.end()) throw NBXTargetIDNotFoundException(id);
  return entry->second;
}

void NBXTargetIDToPointerMap::remove(NBXTarget* target) {
  const uint32_t id = target->getUniqueId();
  if (targets_.erase(id) == 0) throw NBXTargetIDNotFoundException(id);
}
