// Faults for the translator tests, each in a function of its own so that
// the faulting instruction sits in this program's code. Each function holds
// a local whose destructor marks it destroyed: the unwinding from the fault
// must run it.
#ifndef TESTS_SYSTEM_CRASH_FAULTS_H
#define TESTS_SYSTEM_CRASH_FAULTS_H

#include <cstdint>

namespace faults {

struct DestroyedFlag {
  bool& destroyed;
  ~DestroyedFlag() { destroyed = true; }
};

// Reads the int at address (0x10: an access violation).
__attribute__((noinline)) inline int read(uintptr_t address, bool& destroyed) {
  DestroyedFlag flag{destroyed};
  return *reinterpret_cast<volatile int*>(address);
}

// Divides by divisor (0: an integer division by zero).
__attribute__((noinline)) inline int divide(int dividend, int divisor, bool& destroyed) {
  DestroyedFlag flag{destroyed};
  volatile int by = divisor;
  volatile int quotient = dividend / by;  // kept even when the caller drops it
  return quotient;
}

}  // namespace faults

#endif
