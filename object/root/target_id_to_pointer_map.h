// NBXTargetIDToPointerMap: finds targets by their unique ids. The map does
// not own the targets; a target must be removed before it dies.
//
//   NBXTargetIDToPointerMap targets;
//   targets.add(&target);
//   targets.find(target.getUniqueId());  // &target
//
// Threads: none of its own; one thread at a time, or the owner's lock.
#ifndef OBJECT_ROOT_TARGET_ID_TO_POINTER_MAP_H
#define OBJECT_ROOT_TARGET_ID_TO_POINTER_MAP_H

#include <cstdint>
#include <unordered_map>

class NBXTarget;

class NBXTargetIDToPointerMap {
public:
  NBXTargetIDToPointerMap() = default;
  virtual ~NBXTargetIDToPointerMap() = default;

  // Enters target under its id.
  void add(NBXTarget* target);
  // NBXTargetIDNotFoundException when no target has that id.
  NBXTarget* find(uint32_t id) const;
  // NBXTargetIDNotFoundException when the target's id is not in the map.
  void remove(NBXTarget* target);

private:
  std::unordered_map<uint32_t, NBXTarget*> targets_;
};

#endif
