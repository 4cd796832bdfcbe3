// NBXObjectNumberMap: the numbers an output stream gave the objects it wrote,
// keyed by object identity.
//
// Open addressing in one array that doubles when it is half full. The first
// kInlineSlots slots live inside the map, so a payload of up to half as many
// objects allocates nothing; beyond that the array moves to the heap.
// Entries are never removed, and the map never touches the objects.
//
// One map belongs to one stream and so to one thread.
#ifndef OBJECT_STREAM_OBJECT_NUMBER_MAP_H
#define OBJECT_STREAM_OBJECT_NUMBER_MAP_H

#include <cstddef>
#include <cstdint>
#include <memory>

class NBXObjectNumberMap {
public:
  static constexpr size_t kInlineSlots = 64;
  static constexpr size_t kFirstCapacity = 8;

  NBXObjectNumberMap() = default;
  NBXObjectNumberMap(const NBXObjectNumberMap&) = delete;
  NBXObjectNumberMap& operator=(const NBXObjectNumberMap&) = delete;

  // The number stored for object, or null when it has none.
  uint32_t* find(const void* object) {
    if (capacity_ == 0) return nullptr;
    for (size_t i = slotOf(object);; i = (i + 1) & (capacity_ - 1)) {
      Slot& slot = slots_[i];
      if (slot.object == object) return &slot.number;
      if (!slot.object) return nullptr;
    }
  }
  // Enters object, which must not be null and not yet in the map, and
  // returns where its number is, valid until the map next grows.
  uint32_t* insert(const void* object, uint32_t number);
  // Changes exactly when the slots move.
  size_t getCapacity() const { return capacity_; }

private:
  struct Slot {
    const void* object;
    uint32_t number;
  };

  size_t slotOf(const void* object) const {
    // Fibonacci hashing spreads the aligned addresses over all slots.
    const uint64_t key = reinterpret_cast<uintptr_t>(object) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(key >> 32) & (capacity_ - 1);
  }
  uint32_t* place(const void* object, uint32_t number);
  void grow();

  // inline_ or heap_; the first capacity_ slots are in use.
  Slot* slots_ = inline_;
  size_t capacity_ = 0;  // 0 or a power of two
  size_t used_ = 0;
  std::unique_ptr<Slot[]> heap_;
  // Cleared as the map grows into it, not when the map is made.
  Slot inline_[kInlineSlots];
};

#endif
