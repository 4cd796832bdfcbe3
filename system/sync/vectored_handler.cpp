#include "system/sync/vectored_handler.h"

#include <windows.h>

namespace {

LONG CALLBACK handleException(EXCEPTION_POINTERS* pointers) {
  if (pointers->ExceptionRecord->ExceptionCode == NBXVectoredHandler::kThreadNameException)
    return EXCEPTION_CONTINUE_EXECUTION;
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void NBXVectoredHandler::install() {
  // First in the chain, as a handler around the raise would be.
  static const void* handler = AddVectoredExceptionHandler(1, &handleException);
  (void)handler;
}
