#include "tests/support/scoped_environment.h"
#include "tests/system/crash/crash_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where the build puts the child program and the planted libraries.
std::string childFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\')) + "\\crash_child";
}

struct ChildResult {
  DWORD exitCode;
  std::string output;
};

// Reads the pipe until every writer has closed it: the child and, after a
// crash, the debugger that Wine starts with the child's handles. False when
// that takes longer than the limit.
bool readToEnd(HANDLE pipe, std::string& text, DWORD limitMs) {
  const ULONGLONG deadline = GetTickCount64() + limitMs;
  while (GetTickCount64() < deadline) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
      return GetLastError() == ERROR_BROKEN_PIPE;
    if (available == 0) {
      Sleep(10);
      continue;
    }
    std::string chunk(available, '\0');
    DWORD read = 0;
    if (!ReadFile(pipe, &chunk[0], available, &read, nullptr)) return false;
    text.append(chunk, 0, read);
  }
  return false;
}

// Runs the child program with the scenario and collects its output; a child
// that does not end within the limit is ended and fails the test.
ChildResult runChild(const std::string& scenario) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inheritable, 0);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  const std::string program = childFolder() + "\\crash_child.exe";
  std::string commandLine = "\"" + program + "\" " + scenario;
  PROCESS_INFORMATION process = {};
  ChildResult result = {0xFFFFFFFF, ""};
  const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, childFolder().c_str(), &startup, &process);
  CloseHandle(writeEnd);
  if (!started) {
    ADD_FAILURE() << "cannot start " << program << ", error " << GetLastError();
    CloseHandle(readEnd);
    return result;
  }
  if (!readToEnd(readEnd, result.output, 60000)) {
    ADD_FAILURE() << "the child hung in " << scenario;
    TerminateProcess(process.hProcess, 3);
  }
  WaitForSingleObject(process.hProcess, 5000);
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  CloseHandle(readEnd);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

TEST(ChildProcessTest, FaultsTheTranslatorCannotTakeCrashAsUsual) {
  ScopedEnvironment noDump("OPUDUMP", nullptr);
  struct Case {
    const char* scenario;
    DWORD exitCode;
  } cases[] = {
      // A thread that did not install the translator, beside one that did.
      {"untranslated-thread", EXCEPTION_ACCESS_VIOLATION},
      // The C runtime's DLL: code of another module.
      {"outside-module", EXCEPTION_ACCESS_VIOLATION},
      // This module's code where no exception may start.
      {"unflagged-code", EXCEPTION_ACCESS_VIOLATION},
      // A debugger's trap.
      {"breakpoint", EXCEPTION_BREAKPOINT},
  };
  for (const Case& c : cases) {
    const ChildResult result = runChild(c.scenario);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.scenario << "\n" << result.output;
    EXPECT_EQ(result.output.find("caught"), std::string::npos) << c.scenario;
    EXPECT_EQ(result.output.find("cleanup ran"), std::string::npos) << c.scenario;
  }
}

// A fault of a thread that installed the translator which the translator
// cannot take and nothing else handles leaves the dump that OPUDUMP asks for
// (one) and ends the process as it would without it. Faults that a handler
// takes, and the faults of other threads and traps, leave none.
TEST(ChildProcessTest, UnhandledFaultsOfTranslatingThreadsLeaveOneDump) {
  struct Case {
    const char* scenario;
    DWORD exitCode;
    size_t dumps;
  } cases[] = {
      // In the C runtime's DLL: strlen and memcpy of a bad pointer.
      {"outside-module", EXCEPTION_ACCESS_VIOLATION, 1},
      {"runtime-copy", EXCEPTION_ACCESS_VIOLATION, 1},
      // The same with the runtime's last-chance filter above the dump's.
      {"runtime-filter-on-top", EXCEPTION_ACCESS_VIOLATION, 1},
      {"unflagged-code", EXCEPTION_ACCESS_VIOLATION, 1},
      // A second thread that installed the translator, and one that did not.
      {"translating-thread-runtime-copy", EXCEPTION_ACCESS_VIOLATION, 1},
      {"untranslated-thread", EXCEPTION_ACCESS_VIOLATION, 0},
      {"breakpoint", EXCEPTION_BREAKPOINT, 0},
      // A system function that handles its own fault; a signal handler of
      // the C runtime that ends the program with its own code.
      {"system-handled", 0, 0},
      {"signal-handler", 42, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ScopedEnvironment temp("TMP", ansiPath(folder).c_str());
    ScopedEnvironment level("OPUDUMP", "5");
    const ChildResult result = runChild(c.scenario);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.scenario << "\n" << result.output;
    EXPECT_EQ(result.output.find("caught"), std::string::npos) << c.scenario;
    const std::vector<std::string> dumps = filesIn(folder);
    EXPECT_EQ(dumps.size(), c.dumps) << c.scenario << "\n" << result.output;
    for (const std::string& name : dumps) {
      const std::string path = ansiPath(folder) + "\\" + name;
      EXPECT_EQ(name.rfind("crash_child_crash_", 0), 0u) << name;
      EXPECT_NE(result.output.find("Saved dump file to " + path), std::string::npos)
          << c.scenario << "\n" << result.output;
      EXPECT_EQ(readDumpHeader(path).Signature, kDumpSignature) << path;
    }
  }
}

// Wine loads its own debug-help and process-status libraries for a bare
// name wherever a file of that name lies; told to prefer other files for the
// child program (a setting Windows ignores), it searches the program's
// folder first, as Windows does.
class PreferPlantedLibraries {
public:
  PreferPlantedLibraries() {
    HKEY overrides;
    RegCreateKeyExA(HKEY_CURRENT_USER, (kAppKey + std::string("\\DllOverrides")).c_str(), 0,
                    nullptr, 0, KEY_SET_VALUE, nullptr, &overrides, nullptr);
    for (const char* library : {"dbghelp", "psapi"}) {
      RegSetValueExA(overrides, library, 0, REG_SZ,
                     reinterpret_cast<const BYTE*>("native,builtin"), sizeof "native,builtin");
    }
    RegCloseKey(overrides);
  }
  ~PreferPlantedLibraries() { RegDeleteTreeA(HKEY_CURRENT_USER, kAppKey); }

private:
  static constexpr const char* kAppKey = "Software\\Wine\\AppDefaults\\crash_child.exe";
};

TEST(ChildProcessTest, SystemLibrariesAreLoadedFromTheSystemFolderOnly) {
  TempFolder folder;
  ScopedEnvironment temp("TMP", ansiPath(folder).c_str());
  ScopedEnvironment level("OPUDUMP", "5");
  PreferPlantedLibraries preferPlanted;
  const ChildResult result = runChild("translated");
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  EXPECT_NE(result.output.find("caught Runtime exception ACCESS_VIOLATION CodeAddress="),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find(" in module crash_child.exe at offset "), std::string::npos)
      << result.output;
  const std::string marker = "\ndump file ";
  const size_t at = result.output.find(marker);
  ASSERT_NE(at, std::string::npos) << result.output;
  const size_t start = at + marker.size();
  const std::string dumpFile = result.output.substr(start, result.output.find('\r', start) - start);
  EXPECT_EQ(dumpFile.rfind(ansiPath(folder) + "\\crash_child_crash_", 0), 0u) << dumpFile;
  EXPECT_NE(result.output.find("Saved dump file to " + dumpFile), std::string::npos)
      << result.output;
  EXPECT_EQ(readDumpHeader(dumpFile).Signature, kDumpSignature) << dumpFile;
}

}  // namespace
