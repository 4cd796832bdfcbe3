/*
 * Wraps a Win32 critical section and a scope guard whose constructor enters the section and whose
 * destructor leaves it.
 */
#include "system/sync/critical_section.h"

NBXCriticalSection::NBXCriticalSection() { InitializeCriticalSection(&section_); }

NBXCriticalSection::NBXCriticalSection(uint32_t spinCount) {
  InitializeCriticalSectionAndSpinCount(&section_, spinCount);
}

NBXCriticalSection::~NBXCriticalSection() { DeleteCriticalSection(&section_); }

NBXCriticalSectionLock::NBXCriticalSectionLock(NBXCriticalSection* section) : section_(section) {
  relock();
}

NBXCriticalSectionLock::~NBXCriticalSectionLock() { release(); }

void NBXCriticalSectionLock::relock() {
  if (section_) section_->enter();
}

NBXCriticalSection* NBXCriticalSectionLock::release() {
  NBXCriticalSection* held = section_;
  if (held) held->leave();
  // Cleared so that the destructor, which also calls release(), does not leave the section a
  // second time.
  section_ = nullptr;
  return held;
}

void NBXCriticalSectionLock::reset(NBXCriticalSection* section) {
  // The old section is left before the new one is entered, so the guard never holds both.
  release();
  section_ = section;
  relock();
}
