#include "object/stream/object_number_map.h"

size_t NBXObjectNumberMap::slotOf(const void* object) const {
  // Fibonacci hashing spreads the aligned addresses over all slots.
  const uint64_t key = reinterpret_cast<uintptr_t>(object) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(key >> 32) & (capacity_ - 1);
}

uint32_t* NBXObjectNumberMap::find(const void* object) {
  if (capacity_ == 0) return nullptr;
  for (size_t i = slotOf(object);; i = (i + 1) & (capacity_ - 1)) {
    Slot& slot = slots_[i];
    if (slot.object == object) return &slot.number;
    if (!slot.object) return nullptr;
  }
}

void NBXObjectNumberMap::insert(const void* object, uint32_t number) {
  if (2 * (used_ + 1) > capacity_) grow();
  size_t i = slotOf(object);
  while (slots_[i].object) i = (i + 1) & (capacity_ - 1);
  slots_[i] = Slot{object, number};
  ++used_;
}

void NBXObjectNumberMap::grow() {
  const size_t oldCapacity = capacity_;
  std::unique_ptr<Slot[]> old = std::move(slots_);
  capacity_ = oldCapacity ? 2 * oldCapacity : 16;
  slots_.reset(new Slot[capacity_]());
  used_ = 0;
  for (size_t i = 0; i < oldCapacity; ++i)
    if (old[i].object) insert(old[i].object, old[i].number);
}
