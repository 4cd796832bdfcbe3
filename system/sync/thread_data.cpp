/*
 * Wraps one Win32 TLS index, allocated in the constructor and freed in the destructor.
 */
#include "system/sync/thread_data.h"

#include "base/system_error.h"
#include "system/log/report.h"
#include "system/sync/thread_exception.h"

#include <windows.h>

#include <ostream>

NBXThreadData::NBXThreadData() : index_(TlsAlloc()) {
  if (index_ == TLS_OUT_OF_INDEXES) throw NBXThreadException("NBXThreadData create failed");
  set(nullptr);
}

// Frees only the index; whatever the stored pointers refer to stays with its owners.
NBXThreadData::~NBXThreadData() { TlsFree(index_); }

void* NBXThreadData::get() const { return TlsGetValue(index_); }

void NBXThreadData::set(void* value) {
  if (TlsSetValue(index_, value)) return;
  // Read before the report, whose own calls could replace it.
  const NBXString error = NBXSystemError::getLastErrorText();
  NBXReportError()
      << "NBXThreadData::set failed! " << error << std::endl;
}
