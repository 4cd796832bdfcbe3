// NBXVectoredHandler: the process's one vectored exception handler, for the
// structured exceptions that this code raises or turns into C++ exceptions
// (g++ has no __try/__except to catch them where they happen).
//
// It lets the debugger thread-naming exception (0x406D1388) continue, so
// that naming a thread without a debugger attached does nothing. A debugger
// sees the exception before the handler does. Every other exception is
// offered to the fault translator when one is set (the crash wing sets it
// when a thread installs the structured-exception translator); what the
// translator does not take continues to the next handler untouched.
//
// Threads: install() and setFaultTranslator() may be called from any thread,
// any number of times; the handler is added once and stays for the life of
// the process.
#ifndef SYSTEM_SYNC_VECTORED_HANDLER_H
#define SYSTEM_SYNC_VECTORED_HANDLER_H

#include <cstdint>

struct _EXCEPTION_POINTERS;

class NBXVectoredHandler {
public:
  NBXVectoredHandler() = delete;

  // Returns true when it took the exception and set its context to resume
  // elsewhere; runs on the thread that raised the exception.
  using FaultTranslator = bool (*)(_EXCEPTION_POINTERS* pointers);

  static constexpr uint32_t kThreadNameException = 0x406D1388;

  static void install();
  // Installs the handler with translator as the process's one translator.
  static void setFaultTranslator(FaultTranslator translator);
};

#endif
