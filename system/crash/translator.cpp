#include "system/crash/translator.h"

#include "base/exception.h"
#include "system/crash/fault_site.h"
#include "system/crash/unhandled_fault_dump.h"
#include "system/sync/thread_data.h"
#include "system/sync/vectored_handler.h"

#include <windows.h>

#include <memory>
#include <new>

namespace {

struct TranslatorState {
  // What a thread is to the translator: null (not installed), &installed
  // or, while a fault of the thread is being translated, &translating.
  NBXThreadData thread;
  NBXThreadData pending;  // the exception the trampoline throws next
  NBXFaultSite sites;
  char installed = 0;
  char translating = 0;
};

// Made by the first installOnCurrentThread, before the vectored handler can
// call on it.
TranslatorState& state() {
  static TranslatorState instance;
  return instance;
}

// Faults of the running code, which it can resume from: the ones translated,
// or dumped when nothing handles them. Neither happens to the breakpoint and
// single-step traps (debuggers), guard pages (their owners handle them), a
// stack overflow (no stack left to throw on or dump from) and every
// exception raised in software (C++ throws among them).
bool isHardwareFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
    case STATUS_FLOAT_MULTIPLE_TRAPS:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Throws the exception that translateFault left for the calling thread.
extern "C" void nbxThrowPendingFault() {
  TranslatorState& translator = state();
  std::unique_ptr<NBXRunTimeException> pending(
      static_cast<NBXRunTimeException*>(translator.pending.get()));
  translator.pending.set(nullptr);
  translator.thread.set(&translator.installed);
  throw NBXRunTimeException(*pending);
}

// Entered with the faulting instruction's address + 1 in rax: pushed where a
// call would have put its return address, it makes the faulting function the
// caller of nbxThrowPendingFault for the unwinder. The frame pointer keeps
// that chain exact while the stack is aligned for the call.
asm(R"(
  .text
  .p2align 4
  .def nbxFaultTrampoline; .scl 3; .type 32; .endef
  .seh_proc nbxFaultTrampoline
nbxFaultTrampoline:
  pushq %rax
  pushq %rbp
  .seh_pushreg %rbp
  movq %rsp, %rbp
  .seh_setframe %rbp, 0
  .seh_endprologue
  andq $-16, %rsp
  subq $32, %rsp
  call nbxThrowPendingFault
  int3
  .seh_endproc
)");
extern "C" void nbxFaultTrampoline();

namespace {

// A hardware fault of a thread that installed the translator; not one raised
// while a fault of the thread is being translated (in the dump, say).
bool isFaultOfInstalledThread(const EXCEPTION_POINTERS* pointers) {
  TranslatorState& translator = state();
  return isHardwareFault(pointers->ExceptionRecord->ExceptionCode) &&
         translator.thread.get() == &translator.installed;
}

bool translateFault(EXCEPTION_POINTERS* pointers) {
  if (!isFaultOfInstalledThread(pointers)) return false;
  if (pointers->ExceptionRecord->ExceptionFlags & EXCEPTION_NONCONTINUABLE) return false;
  TranslatorState& translator = state();
  CONTEXT& context = *pointers->ContextRecord;
  if (!translator.sites.canThrowAt(context.Rip)) return false;
  translator.thread.set(&translator.translating);
  NBXRunTimeException* exception;
  try {
    exception = new NBXRunTimeException(pointers);
  } catch (...) {
    // No memory to translate with: the fault goes on as it was.
    translator.thread.set(&translator.installed);
    return false;
  }
  translator.pending.set(exception);
  context.Rax = context.Rip + 1;
  context.Rip = reinterpret_cast<DWORD64>(&nbxFaultTrampoline);
  return true;
}

}  // namespace

void NBXFaultTranslator::installOnCurrentThread() {
  TranslatorState& translator = state();
  translator.thread.set(&translator.installed);
  NBXVectoredHandler::setFaultTranslator(&translateFault);
  // What the translator left to the handlers and none took is dumped.
  NBXUnhandledFaultDump::install(&isFaultOfInstalledThread);
}
