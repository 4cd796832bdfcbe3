// NBXFaultTranslator: turns the faults of the threads that install it into
// NBXRunTimeExceptions, thrown as if the faulting instruction had called a
// function that threw; NBXRunTimeException::installTranslator is its face.
//
// g++ has no per-thread translator, so the process's vectored handler takes
// a fault on a thread that installed the translator, builds the exception
// (and its dump) while the fault's context is at hand, and resumes the thread
// in a trampoline that throws it. It takes only the faults that it can turn
// into a throw safely (NBXFaultSite); every other exception continues to the
// next handler untouched. A fault of such a thread that it leaves and that
// nothing handles gets the dump that the dump level asks for before it ends
// the process (NBXUnhandledFaultDump).
//
//   NBXFaultTranslator::installOnCurrentThread();
//   try { *(volatile int*)0x10; } catch (const NBXRunTimeException& e) { ... }
//
// Threads: installOnCurrentThread acts on the calling thread only; threads
// that never call it are left as they are.
#ifndef SYSTEM_CRASH_TRANSLATOR_H
#define SYSTEM_CRASH_TRANSLATOR_H

class NBXFaultTranslator {
public:
  NBXFaultTranslator() = delete;

  static void installOnCurrentThread();
};

#endif
