// NBXThreadFirst: an NBXThread that stands for a thread it did not start,
// usually the program's first thread. start() adopts the calling thread, so
// that its stop-aware waits answer stop requests like those of a started
// thread; run() does nothing.
//
// Its handle is the calling thread's pseudo-handle, which means "this
// thread" to whoever uses it: only the adopted thread itself may use it.
#ifndef SYSTEM_SYNC_THREAD_FIRST_H
#define SYSTEM_SYNC_THREAD_FIRST_H

#include "system/sync/thread.h"

class NBXThreadFirst : public NBXThread {
public:
  ~NBXThreadFirst() override { releaseCallingThread(); }

  void start() override { adoptCallingThread(); }

protected:
  void run() override {}
};

#endif
