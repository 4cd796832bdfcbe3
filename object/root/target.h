// NBXTarget: an object in the scene model that is known by a process-unique
// 32-bit id (NBXUniqueBase), so that a map can find it again by that id
// (NBXTargetIDToPointerMap). Nothing in the client creates targets yet.
//
// Threads: as NBXObject; ids are drawn atomically.
#ifndef OBJECT_ROOT_TARGET_H
#define OBJECT_ROOT_TARGET_H

#include "base/unique_base.h"
#include "object/root/object.h"

class NBXTarget : public NBXObject, public NBXUniqueBase {};

#endif
