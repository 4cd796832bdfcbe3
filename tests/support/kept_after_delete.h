// A base for test classes whose deleted objects keep their memory, filled
// with a pattern, so that a test can tell whether anything wrote into an
// object after it was destroyed (a notification that destroys its own
// receiver). The memory is freed when the test calls release().
//
//   class Victim : public NBXFDRequest, public KeptAfterDelete { ... };
//   ... delete victim inside its notification ...
//   EXPECT_TRUE(KeptAfterDelete::untouched());
#ifndef TESTS_SUPPORT_KEPT_AFTER_DELETE_H
#define TESTS_SUPPORT_KEPT_AFTER_DELETE_H

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

class KeptAfterDelete {
public:
  static constexpr unsigned char kPattern = 0xDD;

  // HeapAlloc rather than the global operator new: g++ warns of a mismatched
  // delete when the class's delete keeps what the global new gave.
  static void* operator new(std::size_t size) {
    if (void* memory = HeapAlloc(GetProcessHeap(), 0, size ? size : 1)) return memory;
    throw std::bad_alloc();
  }
  static void operator delete(void* memory, std::size_t size) {
    std::memset(memory, kPattern, size);
    kept().push_back({memory, size});
  }

  // No byte of a deleted object changed since its deletion.
  static bool untouched() {
    for (const auto& object : kept()) {
      const unsigned char* bytes = static_cast<const unsigned char*>(object.first);
      for (std::size_t i = 0; i < object.second; ++i)
        if (bytes[i] != kPattern) return false;
    }
    return true;
  }
  static std::size_t deletedCount() { return kept().size(); }
  static void release() {
    for (const auto& object : kept()) HeapFree(GetProcessHeap(), 0, object.first);
    kept().clear();
  }

private:
  static std::vector<std::pair<void*, std::size_t>>& kept() {
    static std::vector<std::pair<void*, std::size_t>> objects;
    return objects;
  }
};

#endif
