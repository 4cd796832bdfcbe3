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
  static constexpr size_t kInlineSlots = 32;

  NBXObjectNumberMap() = default;
  NBXObjectNumberMap(const NBXObjectNumberMap&) = delete;
  NBXObjectNumberMap& operator=(const NBXObjectNumberMap&) = delete;

  // The number stored for object, or null when it has none.
  uint32_t* find(const void* object);
  // Enters object, which must not be null and not yet in the map.
  void insert(const void* object, uint32_t number);

private:
  struct Slot {
    const void* object;
    uint32_t number;
  };

  size_t slotOf(const void* object) const;
  void place(const void* object, uint32_t number);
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
