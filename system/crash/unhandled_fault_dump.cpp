/*
 * Installs, once per process, a filter that runs the earlier filter first and returns its verdict
 * unchanged. Between the two it applies the stored test and, through an atomic flag, lets one
 * thread alone write the dump.
 */
#include "system/crash/unhandled_fault_dump.h"

#include "system/crash/crash_dump.h"

#include <windows.h>

#include <atomic>

namespace {

// Set once, read by the filter on any thread.
std::atomic<NBXUnhandledFaultDump::FaultTest> faultTest{nullptr};
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> previousFilter{nullptr};
std::atomic<bool> dumped{false};

LONG WINAPI dumpUnhandledFault(EXCEPTION_POINTERS* pointers) {
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = previousFilter.load();
  const LONG verdict = previous ? previous(pointers) : EXCEPTION_CONTINUE_SEARCH;
  if (verdict == EXCEPTION_CONTINUE_EXECUTION || !faultTest.load()(pointers)) return verdict;
  // One dump: the first unhandled fault ends the process.
  if (!dumped.exchange(true)) {
    char fileName[NBXCrashDump::kFileNameSize];
    NBXCrashDump::dumpAtLevel(pointers, fileName);
  }
  return verdict;
}

}  // namespace

void NBXUnhandledFaultDump::install(FaultTest isDumped) {
  static const bool installed = [isDumped] {
    // Stored before the filter is set, because the filter calls the test without a null check.
    faultTest.store(isDumped);
    previousFilter.store(SetUnhandledExceptionFilter(&dumpUnhandledFault));
    return true;
  }();
  (void)installed;
}
