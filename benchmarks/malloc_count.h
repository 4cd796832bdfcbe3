// Counts every malloc of the program that includes it: its link must wrap
// malloc (-Wl,--wrap=malloc), and exactly one source file may include it.
// operator new is counted here too unless the program replaces it.
#ifndef BENCHMARKS_MALLOC_COUNT_H
#define BENCHMARKS_MALLOC_COUNT_H

#include <cstddef>

namespace {
long long mallocCount = 0;
}
extern "C" void* __real_malloc(size_t size);
extern "C" void* __wrap_malloc(size_t size) {
  ++mallocCount;
  return __real_malloc(size);
}

#endif
