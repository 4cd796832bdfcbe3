// Replaces the global operator new and delete of the program that includes
// it, to watch its heap allocations: their number, the largest one, and the
// blocks alive (now, and at most since peakLive was last set); a chosen
// allocation can be made to fail; and blocks of chosen sizes can be kept
// inaccessible after their delete, so that a use of a freed object faults.
// Include it in exactly one source file of a program.
#ifndef TESTS_SUPPORT_ALLOCATION_PROBE_H
#define TESTS_SUPPORT_ALLOCATION_PROBE_H

#include <windows.h>

#include <cstddef>
#include <new>

struct AllocationProbe {
  static inline long long count = 0;
  static inline size_t largest = 0;
  static inline long long live = 0;
  static inline long long peakLive = 0;
  // The allocation of this count fails with std::bad_alloc; -1: none does.
  static inline long long failAt = -1;
  // Allocations of these sizes (0: none) get pages of their own, which their
  // delete makes inaccessible and never gives back: anything that reads or
  // writes the object afterwards ends the program with an access violation.
  static inline size_t guardedSizes[2] = {};
};

namespace allocation_probe {

struct GuardedBlock {
  void* memory;
  size_t size;
};
// Enough for a test's objects; further ones come from the heap.
inline GuardedBlock guardedBlocks[64];
inline int guardedCount = 0;

inline bool isGuardedSize(size_t size) {
  for (size_t guarded : AllocationProbe::guardedSizes) {
    if (guarded && guarded == size) return true;
  }
  return false;
}

inline void* newGuarded(size_t size) {
  if (guardedCount == static_cast<int>(sizeof guardedBlocks / sizeof guardedBlocks[0])) return nullptr;
  void* memory = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (memory) guardedBlocks[guardedCount++] = {memory, size};
  return memory;
}

// True when memory was a guarded block, now inaccessible.
inline bool deleteGuarded(void* memory) {
  for (int i = 0; i < guardedCount; ++i) {
    if (guardedBlocks[i].memory != memory) continue;
    DWORD previous;
    VirtualProtect(memory, guardedBlocks[i].size, PAGE_NOACCESS, &previous);
    return true;
  }
  return false;
}

}  // namespace allocation_probe

// HeapAlloc rather than malloc: g++ 12 warns wrongly of mismatched
// new/delete when the replacements call malloc and free.
void* operator new(size_t size) {
  if (++AllocationProbe::count == AllocationProbe::failAt) throw std::bad_alloc();
  if (size > AllocationProbe::largest) AllocationProbe::largest = size;
  void* memory = allocation_probe::isGuardedSize(size) ? allocation_probe::newGuarded(size) : nullptr;
  if (!memory) memory = HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
  if (memory) {
    if (++AllocationProbe::live > AllocationProbe::peakLive)
      AllocationProbe::peakLive = AllocationProbe::live;
    return memory;
  }
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept {
  if (!memory) return;
  --AllocationProbe::live;
  if (!allocation_probe::deleteGuarded(memory)) HeapFree(GetProcessHeap(), 0, memory);
}
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, size_t) noexcept { operator delete(memory); }

#endif
