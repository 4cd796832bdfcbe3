// Busy waiting for times finer than the system timer's, so that a thread
// test can shift one thread against another by a few microseconds.
#ifndef TESTS_SUPPORT_SPIN_H
#define TESTS_SUPPORT_SPIN_H

#include <windows.h>

#include <cstdint>

inline void spinMicroseconds(int64_t microseconds) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  do QueryPerformanceCounter(&now);
  while ((now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart < microseconds);
}

#endif
