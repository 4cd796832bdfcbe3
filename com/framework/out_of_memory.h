// comCatchOutOfMemory: runs a body that returns an HRESULT and answers
// E_OUTOFMEMORY when it runs out of memory, so that no std::bad_alloc
// leaves a COM method of the framework.
#ifndef COM_FRAMEWORK_OUT_OF_MEMORY_H
#define COM_FRAMEWORK_OUT_OF_MEMORY_H

#include <winerror.h>

#include <new>

template <class Body>
HRESULT comCatchOutOfMemory(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

#endif
