// NBXCriticalSection: the system's lock, a Win32 critical section.
// NBXCriticalSectionLock: holds one for a scope.
//
// The lock is reentrant for the thread that owns it. Neither class may be
// copied: a critical section lives where it was initialised.
//
//   NBXCriticalSectionLock hold(&tableLock);  // null holds nothing
#ifndef SYSTEM_SYNC_CRITICAL_SECTION_H
#define SYSTEM_SYNC_CRITICAL_SECTION_H

#include <windows.h>

#include <cstdint>

class NBXCriticalSection {
public:
  NBXCriticalSection();
  explicit NBXCriticalSection(uint32_t spinCount);
  ~NBXCriticalSection();
  NBXCriticalSection(const NBXCriticalSection&) = delete;
  NBXCriticalSection& operator=(const NBXCriticalSection&) = delete;

  void enter() { EnterCriticalSection(&section_); }
  void leave() { LeaveCriticalSection(&section_); }

private:
  CRITICAL_SECTION section_;
};

class NBXCriticalSectionLock {
public:
  explicit NBXCriticalSectionLock(NBXCriticalSection* section);
  ~NBXCriticalSectionLock();
  NBXCriticalSectionLock(const NBXCriticalSectionLock&) = delete;
  NBXCriticalSectionLock& operator=(const NBXCriticalSectionLock&) = delete;

  // Enters the held section once more (after a leave through it).
  void relock();
  // Leaves the held section and stops holding it; returns it.
  NBXCriticalSection* release();
  // Leaves the held section, then enters and holds the given one.
  void reset(NBXCriticalSection* section);

private:
  NBXCriticalSection* section_;
};

#endif
