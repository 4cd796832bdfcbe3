// NBXVectoredHandler: the process's one vectored exception handler, for the
// structured exceptions that this code raises or turns into C++ exceptions
// (g++ has no __try/__except to catch them where they happen).
//
// It lets the debugger thread-naming exception (0x406D1388) continue, so
// that naming a thread without a debugger attached does nothing. A debugger
// sees the exception before the handler does.
//
// Threads: install() may be called from any thread, any number of times; the
// handler is added once and stays for the life of the process.
#ifndef SYSTEM_SYNC_VECTORED_HANDLER_H
#define SYSTEM_SYNC_VECTORED_HANDLER_H

#include <cstdint>

class NBXVectoredHandler {
public:
  NBXVectoredHandler() = delete;

  static constexpr uint32_t kThreadNameException = 0x406D1388;

  static void install();
};

#endif
