// NBXFaultSite: whether a C++ exception may start at a faulting instruction
// of this module, as if the instruction had called a function that threw.
//
// That is safe where the compiler prepared for it: code of this module (the
// module that holds this file) at an instruction that the function's
// exception table covers, or in a function without cleanups to run. Code
// built with -fnon-call-exceptions covers every instruction that can fault;
// code built without it (the statically linked runtime, for example) is
// covered around its calls only, and an exception started elsewhere in it
// would end the program through std::terminate. Code of other modules (the
// C runtime DLL, the system's DLLs) may handle its own faults and is never
// a site.
//
//   NBXFaultSite sites;                       // finds this module
//   if (sites.canThrowAt(context->Rip)) ...   // redirect to a throw
//
// Threads: any thread. canThrowAt allocates nothing and takes no lock of its
// own (only the system's function-table lookup, as exception dispatch does),
// so it may run inside an exception handler.
#ifndef SYSTEM_CRASH_FAULT_SITE_H
#define SYSTEM_CRASH_FAULT_SITE_H

#include <cstdint>

class NBXFaultSite {
public:
  NBXFaultSite();

  bool canThrowAt(uint64_t address) const;

private:
  uint64_t moduleStart_;
  uint64_t moduleEnd_;
};

#endif
