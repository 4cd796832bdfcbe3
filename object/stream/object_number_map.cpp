/*
 * Stores numbers by linear probing in an array whose size is a power of two. insert makes room
 * first and then lets place take the first free slot; grow enters the old entries through place
 * again, because a slot index depends on the capacity.
 */
#include "object/stream/object_number_map.h"

#include <algorithm>

uint32_t* NBXObjectNumberMap::insert(const void* object, uint32_t number) {
  if (capacity_ == 0) {
    capacity_ = kFirstCapacity;
    std::fill(inline_, inline_ + capacity_, Slot{nullptr, 0});
  } else if (2 * (used_ + 1) > capacity_) {
    // Counting the new entry keeps half the slots empty, so that every probe ends: at capacity 8
    // the fifth insert doubles to 16.
    grow();
  }
  ++used_;
  return place(object, number);
}

uint32_t* NBXObjectNumberMap::place(const void* object, uint32_t number) {
  size_t i = slotOf(object);
  while (slots_[i].object) i = (i + 1) & (capacity_ - 1);
  slots_[i] = Slot{object, number};
  return &slots_[i].number;
}

void NBXObjectNumberMap::grow() {
  // The entries move aside first: a map still inline grows in place.
  Slot entries[kInlineSlots / 2];
  std::unique_ptr<Slot[]> oldHeap;
  const Slot* old = entries;
  if (slots_ == inline_) {
    size_t count = 0;
    for (size_t i = 0; i < capacity_; ++i)
      if (slots_[i].object) entries[count++] = slots_[i];
  } else {
    oldHeap = std::move(heap_);
    old = oldHeap.get();
  }
  const size_t oldCapacity = capacity_;
  capacity_ = 2 * oldCapacity;
  if (capacity_ > kInlineSlots) {
    heap_.reset(new Slot[capacity_]());
    slots_ = heap_.get();
  } else {
    std::fill(inline_, inline_ + capacity_, Slot{nullptr, 0});
  }
  // Entries saved from the inline array are packed, so used_ bounds them; an old heap array has
  // gaps and is scanned whole.
  const size_t oldEntries = old == entries ? used_ : oldCapacity;
  for (size_t i = 0; i < oldEntries; ++i)
    if (old[i].object) place(old[i].object, old[i].number);
}
