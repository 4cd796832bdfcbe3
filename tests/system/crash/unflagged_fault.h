// A fault in code built without -fnon-call-exceptions (unflagged_fault.cpp),
// where the faulting instruction lies outside the ranges the function's
// exception table covers: a C++ exception may not start there.
#ifndef TESTS_SYSTEM_CRASH_UNFLAGGED_FAULT_H
#define TESTS_SYSTEM_CRASH_UNFLAGGED_FAULT_H

#include <cstdint>

// Reads the int at address, then passes it to a function that may throw.
int readWithoutNonCallExceptions(uintptr_t address);

#endif
