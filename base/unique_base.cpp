#include "base/unique_base.h"

#include "base/atomic.h"

namespace {

// Constant-initialised, so ids drawn by static initialisers of any file are right.
NBXAtomic lastUniqueId(0);

}  // namespace

NBXUniqueBase::NBXUniqueBase() : id_(static_cast<uint32_t>(lastUniqueId.incrementAndGet())) {}
