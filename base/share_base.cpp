/*
 * Counts references inside the object itself and destroys it when none is left.
 */
#include "base/share_base.h"

void NBXShareBase::addRef(NBXShareBase* object) {
  if (object) object->count_.increment();
}

void NBXShareBase::release(NBXShareBase* object) {
  if (object && object->count_.decrementAndTest()) object->destroy();
}

void NBXShareBase::destroy() { delete this; }
