// The child program of the crash tests: runs the scenario its argument
// names, with its error log on standard output, and ends with exit code 0
// when the scenario got through. A fault that the translator must leave
// alone ends it with the fault's code instead, as a crash does.
#include "base/exception.h"
#include "system/log/err_log.h"

#include "tests/system/crash/faults.h"
#include "tests/system/crash/unflagged_fault.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

DWORD WINAPI readNullWithoutTranslator(void*) {
  bool destroyed = false;
  faults::read(0x10, destroyed);
  return 0;
}

// Every scenario but the first faults on the main thread, which installed
// the translator.
void runScenario(const std::string& scenario) {
  if (scenario == "untranslated-thread") {
    HANDLE thread = CreateThread(nullptr, 0, &readNullWithoutTranslator, nullptr, 0, nullptr);
    WaitForSingleObject(thread, 60000);
  } else if (scenario == "outside-module") {
    const char* volatile null = nullptr;
    std::printf("%zu\n", std::strlen(null));  // faults in the C runtime's DLL
  } else if (scenario == "unflagged-code") {
    readWithoutNonCallExceptions(0x10);
  } else if (scenario == "breakpoint") {
    asm volatile("int3");
  } else if (scenario == "translated") {
    bool destroyed = false;
    faults::read(0x10, destroyed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  NBXErrLog log(&std::cout);
  NBXRunTimeException::installTranslator();
  try {
    runScenario(argc > 1 ? argv[1] : "");
  } catch (const NBXRunTimeException& e) {
    std::cout << "caught " << e.what() << std::endl;
    std::cout << "dump file " << (e.getDumpFileName() ? e.getDumpFileName() : "none") << std::endl;
    return 0;
  } catch (...) {
    std::cout << "caught something else" << std::endl;
  }
  return 0;
}
