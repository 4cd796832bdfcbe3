/*
 * Drops one share of a block; the last frees it.
 */
#include "base/ptr.h"

void NBXPtrBlock::release() {
  if (!count_.decrementAndTest()) return;
  if (deleter_ && target_) deleter_(target_);
  delete this;
}
