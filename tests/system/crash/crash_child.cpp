// The child program of the crash tests: runs the scenario its argument
// names, with its error log on standard output, and ends with exit code 0
// when the scenario got through. A fault that the translator must leave
// alone ends it with the fault's code instead, as a crash does (after the
// dump that OPUDUMP asks for, when nothing handled the fault).
#include "base/exception.h"
#include "system/log/err_log.h"

#include "tests/system/crash/faults.h"
#include "tests/system/crash/unflagged_fault.h"

#include <windows.h>
#include <process.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

// The last-chance filter of the mingw-w64 runtime, which its start code sets
// in every program, and the filter it replaced, to which it chains.
extern "C" LONG WINAPI _gnu_exception_handler(EXCEPTION_POINTERS* pointers);
extern "C" LPTOP_LEVEL_EXCEPTION_FILTER __mingw_oldexcpt_handler;

namespace {

// The exit code of the signal-handler scenario, which the test expects.
constexpr int kSignalHandlerExitCode = 42;

void copyFromBadPointer() {
  char target[16];
  const char* volatile source = reinterpret_cast<const char*>(0x10);
  volatile size_t size = sizeof target;
  std::memcpy(target, source, size);  // faults in the C runtime's DLL
  std::printf("%d\n", target[0]);
}

DWORD WINAPI readNullWithoutTranslator(void*) {
  bool destroyed = false;
  faults::read(0x10, destroyed);
  return 0;
}

unsigned __stdcall copyFromBadPointerWithTranslator(void*) {
  NBXRunTimeException::installTranslator();
  copyFromBadPointer();
  return 0;
}

// Every scenario but the first two faults on the main thread, which
// installed the translator.
void runScenario(const std::string& scenario) {
  if (scenario == "untranslated-thread") {
    HANDLE thread = CreateThread(nullptr, 0, &readNullWithoutTranslator, nullptr, 0, nullptr);
    WaitForSingleObject(thread, 60000);
  } else if (scenario == "translating-thread-runtime-copy") {
    const auto thread = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &copyFromBadPointerWithTranslator, nullptr, 0, nullptr));
    WaitForSingleObject(thread, 60000);
  } else if (scenario == "outside-module") {
    const char* volatile null = nullptr;
    std::printf("%zu\n", std::strlen(null));  // faults in the C runtime's DLL
  } else if (scenario == "runtime-copy" || scenario == "runtime-filter-on-top") {
    copyFromBadPointer();
  } else if (scenario == "system-handled") {
    // The system function takes its own fault and answers.
    std::printf("bad read pointer %d\n", IsBadReadPtr(reinterpret_cast<void*>(0x10), 4));
  } else if (scenario == "signal-handler") {
    std::signal(SIGSEGV, [](int) { std::_Exit(kSignalHandlerExitCode); });
    copyFromBadPointer();
  } else if (scenario == "unflagged-code") {
    readWithoutNonCallExceptions(0x10);
  } else if (scenario == "breakpoint") {
    asm volatile("int3");
  } else if (scenario == "translated") {
    bool destroyed = false;
    faults::read(0x10, destroyed);
  }
}

// As when the translator is installed before the runtime starts (by a
// library that the program loads at its start): the runtime's filter goes on
// top of the translator's and chains to it.
void installTranslatorUnderTheRuntimesFilter() {
  SetUnhandledExceptionFilter(__mingw_oldexcpt_handler);  // the filter before the runtime's
  NBXRunTimeException::installTranslator();
  __mingw_oldexcpt_handler = SetUnhandledExceptionFilter(&_gnu_exception_handler);  // its start
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  NBXErrLog log(&std::cout);
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "runtime-filter-on-top") {
    installTranslatorUnderTheRuntimesFilter();
  } else {
    NBXRunTimeException::installTranslator();
  }
  try {
    runScenario(scenario);
  } catch (const NBXRunTimeException& e) {
    std::cout << "caught " << e.what() << std::endl;
    std::cout << "dump file " << (e.getDumpFileName() ? e.getDumpFileName() : "none") << std::endl;
    return 0;
  } catch (...) {
    std::cout << "caught something else" << std::endl;
  }
  return 0;
}
