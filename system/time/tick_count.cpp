#include "system/time/tick_count.h"

#include <windows.h>

#include <atomic>

namespace {

// The 64-bit tick count, so deadlines and repeat filters survive the wrap of
// the 32-bit millisecond count after 49.7 days.
uint64_t systemTicks() { return GetTickCount64() * 1000; }

std::atomic<NBXTickCount::Source> currentSource{&systemTicks};

}  // namespace

uint64_t NBXTickCount::get() { return currentSource.load()(); }

void NBXTickCount::setSource(Source source) { currentSource.store(source ? source : &systemTicks); }
