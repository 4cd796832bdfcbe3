// A base for test classes whose deleted objects keep their memory, made
// inaccessible: anything that reads or writes an object after it was
// destroyed (a notification that destroys its own receiver) ends the test
// program with an access violation. release() frees the memory.
//
//   class Victim : public NBXFDRequest, public KeptAfterDelete { ... };
//   ... delete victim inside its notification ...
//   EXPECT_EQ(KeptAfterDelete::deletedCount(), 1u);
//   KeptAfterDelete::release();
#ifndef TESTS_SUPPORT_KEPT_AFTER_DELETE_H
#define TESTS_SUPPORT_KEPT_AFTER_DELETE_H

#include <windows.h>

#include <cstddef>
#include <new>
#include <vector>

class KeptAfterDelete {
public:
  // Pages of their own, so that no other object shares them.
  static void* operator new(std::size_t size) {
    if (void* memory = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
      return memory;
    throw std::bad_alloc();
  }
  static void operator delete(void* memory, std::size_t size) {
    DWORD previous;
    VirtualProtect(memory, size, PAGE_NOACCESS, &previous);
    kept().push_back(memory);
  }

  static std::size_t deletedCount() { return kept().size(); }
  static void release() {
    for (void* memory : kept()) VirtualFree(memory, 0, MEM_RELEASE);
    kept().clear();
  }

private:
  static std::vector<void*>& kept() {
    static std::vector<void*> objects;
    return objects;
  }
};

#endif
