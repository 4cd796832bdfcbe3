#include "tests/system/crash/unflagged_fault.h"

#include <cstdio>
#include <stdexcept>

namespace {

struct Noisy {
  ~Noisy() { std::puts("cleanup ran"); }
};

__attribute__((noinline)) void mayThrow(int value) {
  if (value == 12345) throw std::runtime_error("unlikely");
}

}  // namespace

// The local's cleanup gives the function an exception table; its ranges
// cover the call, not the read before it.
int readWithoutNonCallExceptions(uintptr_t address) {
  Noisy noisy;
  const int value = *reinterpret_cast<volatile int*>(address);
  mayThrow(value);
  return value;
}
