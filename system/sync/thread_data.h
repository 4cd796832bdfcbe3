// NBXThreadData: one thread-local slot (a Win32 TLS index) holding a pointer
// per thread.
//
// Every thread sees its own value, null until it sets one. The slot object
// itself is shared; create it before threads use it.
#ifndef SYSTEM_SYNC_THREAD_DATA_H
#define SYSTEM_SYNC_THREAD_DATA_H

#include <cstdint>

class NBXThreadData {
public:
  // Raises NBXThreadException when the process has no index left.
  NBXThreadData();
  ~NBXThreadData();
  NBXThreadData(const NBXThreadData&) = delete;
  NBXThreadData& operator=(const NBXThreadData&) = delete;

  void* get() const;
  void set(void* value);

private:
  uint32_t index_;
};

#endif
