// The monotonic clock of the system, in microseconds since the machine
// started. It advances in steps of the system tick (about 1 to 16 ms) and
// does not wrap in practice; compare two values as a signed 64-bit
// difference.
//
//   const uint64_t deadline = NBXTickCount::get() + timeoutMs * 1000;
//
// Tests that need time to pass replace the clock with setSource instead of
// sleeping. get and setSource may be called from any thread.
#ifndef SYSTEM_TIME_TICK_COUNT_H
#define SYSTEM_TIME_TICK_COUNT_H

#include <cstdint>

class NBXTickCount {
public:
  using Source = uint64_t (*)();

  static uint64_t get();
  // Makes get return what source returns; null restores the system clock.
  static void setSource(Source source);
};

#endif
