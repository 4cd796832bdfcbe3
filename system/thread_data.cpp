/*
 * Owns one Win32 thread-local slot from construction to destruction; each thread gets and sets its
 * own pointer there, and the pointees are not freed.
 */
#include "system/thread_data.h"

#include "system/thread_exception.h"

#include <windows.h>

NBXThreadData::NBXThreadData() : index_(TlsAlloc()) {
  if (index_ == TLS_OUT_OF_INDEXES) throw NBXThreadException("NBXThreadData create failed");
  set(nullptr);
}

NBXThreadData::~NBXThreadData() { TlsFree(index_); }

void* NBXThreadData::get() const { return TlsGetValue(index_); }

void NBXThreadData::set(void* value) { TlsSetValue(index_, value); }
