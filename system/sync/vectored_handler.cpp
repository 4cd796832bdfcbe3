/*
 * Installs one process-wide exception handler that resumes after thread-name exceptions and offers
 * the others to a replaceable translator.
 */
#include "system/sync/vectored_handler.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<NBXVectoredHandler::FaultTranslator> faultTranslator{nullptr};

LONG CALLBACK handleException(EXCEPTION_POINTERS* pointers) {
  if (pointers->ExceptionRecord->ExceptionCode == NBXVectoredHandler::kThreadNameException)
    return EXCEPTION_CONTINUE_EXECUTION;
  const NBXVectoredHandler::FaultTranslator translator = faultTranslator.load();
  if (translator && translator(pointers)) return EXCEPTION_CONTINUE_EXECUTION;
  // Without a translator, or when it declines, the search goes on to the next handlers.
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void NBXVectoredHandler::install() {
  // First in the chain, as a handler around the raise would be.
  static const void* handler = AddVectoredExceptionHandler(1, &handleException);
  (void)handler;
}

void NBXVectoredHandler::setFaultTranslator(FaultTranslator translator) {
  // Stored before installing, so a newly added handler already finds the translator.
  faultTranslator.store(translator);
  install();
}
