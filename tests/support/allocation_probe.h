// Replaces the global operator new and delete of the program that includes
// it, to watch its heap allocations: their number, the largest one, and the
// blocks alive (now, and at most since peakLive was last set); and a chosen
// allocation can be made to fail.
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
};

// HeapAlloc rather than malloc: g++ 12 warns wrongly of mismatched
// new/delete when the replacements call malloc and free.
void* operator new(size_t size) {
  if (++AllocationProbe::count == AllocationProbe::failAt) throw std::bad_alloc();
  if (size > AllocationProbe::largest) AllocationProbe::largest = size;
  if (void* memory = HeapAlloc(GetProcessHeap(), 0, size ? size : 1)) {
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
  HeapFree(GetProcessHeap(), 0, memory);
}
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, size_t) noexcept { operator delete(memory); }

#endif
