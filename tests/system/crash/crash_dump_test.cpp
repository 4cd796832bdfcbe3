/*
 * Checks the separate steps of writing a crash dump: choosing the level, naming the file, refusing
 * a name already taken, finding the module of an address and filtering what a reduced dump holds.
 * The level and the folder are steered through the environment variables OPUDUMP and TMP, which
 * each test sets only for a scope. No test here faults: the one call of write gets hand-made
 * exception data and a file that already exists.
 */
#include "system/crash/crash_dump.h"

#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/system/crash/crash_test_support.h"

#include <windows.h>
#include <dbghelp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

namespace {

std::string makeFileName() {
  char name[NBXCrashDump::kFileNameSize];
  // The filling leaves no zero byte in the buffer, so the end of the returned string has to come
  // from makeFileName itself.
  std::memset(name, 'x', sizeof name);
  NBXCrashDump::makeFileName(name);
  return name;
}

// "<program>_crash_<date>T<time>_<number>.dmp"
const std::regex kDumpName(
    "system_crash_test_crash_\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d_(\\d+)\\.dmp");

// Searches rather than matches, so a full path works as well as a bare name: a name ending in
// "_7.dmp" gives 7. Without a match the result is -1, which fails the check for at least 1.
int dumpNumber(const std::string& name) {
  std::smatch match;
  if (!std::regex_search(name, match, kDumpName)) return -1;
  return std::stoi(match[1]);
}

TEST(CrashDumpTest, LevelComesFromTheEnvironmentOrTheDefault) {
  // The two values sit on either side of the length limit: 31 characters are still read as 1,
  // while 32 count as unset. The trailing spaces add length without changing the number.
  const std::string thirtyOne = "1" + std::string(30, ' ');
  const std::string thirtyTwo = "1" + std::string(31, ' ');
  struct Case {
    const char* value;  // null: unset
    bool enabled;
    uint32_t level;
  } cases[] = {
      {nullptr, false, 0},
      {nullptr, true, NBXCrashDump::kEnabledLevel},
      {"5", false, 5},
      {"1", true, 1},
      {"0", true, 0},
      {"abc", true, 0},
      // Set but empty, or too long for its buffer: as if unset.
      {"", true, NBXCrashDump::kEnabledLevel},
      {"", false, 0},
      {thirtyOne.c_str(), false, 1},
      {thirtyTwo.c_str(), false, 0},
      {thirtyTwo.c_str(), true, NBXCrashDump::kEnabledLevel},
  };
  for (const Case& c : cases) {
    ScopedEnvironment level("OPUDUMP", c.value);
    // The switch only matters when the variable gives no usable value: "5" yields 5 even when
    // disabled, and "0" yields 0 even when enabled.
    NBXCrashDump::setEnabled(c.enabled);
    EXPECT_EQ(NBXCrashDump::getLevel(), c.level)
        << "OPUDUMP=" << (c.value ? c.value : "(unset)") << " enabled=" << c.enabled;
  }
  // The setting is static and would otherwise carry over into later tests.
  NBXCrashDump::setEnabled(false);
}

TEST(CrashDumpTest, FileNamesGoToTheTemporaryDirectoryAndCountUp) {
  TempFolder folder;
  ScopedEnvironment temp("TMP", ansiPath(folder).c_str());
  const std::string first = makeFileName();
  const std::string second = makeFileName();
  for (const std::string& name : {first, second}) {
    EXPECT_EQ(name.rfind(ansiPath(folder) + "\\", 0), 0u) << name;
    EXPECT_TRUE(std::regex_match(name.substr(ansiPath(folder).size() + 1), kDumpName)) << name;
  }
  // Names made in the same second differ in their number.
  EXPECT_GE(dumpNumber(first), 1);
  // Compared with the first number, not with a fixed one, because other tests in this process also
  // use up numbers.
  EXPECT_EQ(dumpNumber(second), dumpNumber(first) + 1);
}

TEST(CrashDumpTest, FileNameIsTheBareNameWhenThePathWouldNotFit) {
  // A dump name here has at least 49 characters. With the folder and a backslash that makes 153 +
  // 1 + 49 = 203, which fits, and 243 + 1 + 49 = 293, which does not; the last folder has 303 on
  // its own. None of the folders exists, as only the text of the name is made.
  const std::string fits = "C:\\" + std::string(150, 'a');
  const std::string tooLongWithTheName = "C:\\" + std::string(240, 'b');
  const std::string tooLongAlone = "C:\\" + std::string(300, 'c');
  struct Case {
    const std::string& folder;
    bool inFolder;
  } cases[] = {{fits, true}, {tooLongWithTheName, false}, {tooLongAlone, false}};
  for (const Case& c : cases) {
    ScopedEnvironment temp("TMP", c.folder.c_str());
    const std::string name = makeFileName();
    EXPECT_LT(name.size(), NBXCrashDump::kFileNameSize);
    if (c.inFolder) {
      EXPECT_EQ(name.rfind(c.folder + "\\", 0), 0u) << name;
    } else {
      // The whole string has to match, so no part of the folder may be left in front.
      EXPECT_TRUE(std::regex_match(name, kDumpName)) << name;
    }
  }
}

TEST(CrashDumpTest, AnExistingFileIsReportedAndKept) {
  TempFolder folder;
  folder.makeFile(L"taken.dmp", "kept");
  const std::string name = ansiPath(folder) + "\\taken.dmp";
  CONTEXT context = {};
  // Captures the running thread's registers, so the record describes a real place in the code
  // although nothing faulted.
  RtlCaptureContext(&context);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  EXCEPTION_POINTERS pointers = {&record, &context};
  // Has to exist before the write, since it collects reports only while it lives.
  MemoryLog log;
  NBXCrashDump::write(&pointers, 5, name.c_str());
  // Error 80 is ERROR_FILE_EXISTS. The report's area is empty, so the bar follows the space
  // directly.
  EXPECT_EQ(log.reports(), std::vector<std::string>{
                               "ERROR |Failed to create dump file " + name + ", error 80"});
  char content[8] = {};
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD read = 0;
  // Reading one byte less than the buffer holds keeps the final zero for the string comparison.
  ReadFile(file, content, sizeof content - 1, &read, nullptr);
  // Opened without sharing, so the file must be closed before TempFolder deletes it.
  CloseHandle(file);
  EXPECT_STREQ(content, "kept");
}

// Also serves as a sample address inside the test program itself.
uint64_t addressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(CrashDumpTest, FindModuleNamesTheModuleThatHoldsAnAddress) {
  const HMODULE kernel = GetModuleHandleA("kernel32.dll");
  struct Case {
    uint64_t address;
    HMODULE module;  // null: none
    const char* fileName;
  } cases[] = {
      {addressOf(reinterpret_cast<const void*>(&addressOf)), GetModuleHandleA(nullptr),
       "system_crash_test.exe"},
      {addressOf(reinterpret_cast<const void*>(GetProcAddress(kernel, "GetTickCount"))), kernel,
       "kernel32.dll"},
      {0x10, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    char name[MAX_PATH] = {};
    uint64_t base = 0;
    const bool found = NBXCrashDump::findModule(c.address, name, sizeof name, &base);
    EXPECT_EQ(found, c.module != nullptr) << std::hex << c.address;
    if (!found) continue;
    // A module handle is the address the module is loaded at, so it can be compared with the base.
    EXPECT_EQ(base, addressOf(c.module));
    const char* file = std::strrchr(name, '\\');
    ASSERT_NE(file, nullptr) << name;
    // The case of a module's path can vary, so it is ignored.
    EXPECT_EQ(_stricmp(file + 1, c.fileName), 0) << name;
  }
}

// For ModuleCallback the data segment flag is dropped unless ModuleReferencedByMemory is set too;
// the other flags stay. The remaining callback types leave the flags alone and differ only in the
// result.
TEST(CrashDumpTest, ReducedDumpCallbackKeepsDataOfReferencedModulesOnly) {
  const ULONG all = ModuleWriteModule | ModuleWriteDataSeg | ModuleWriteMiscRecord |
                    ModuleWriteCvRecord | ModuleWriteTlsData | ModuleWriteCodeSegs;
  struct Case {
    ULONG type;
    ULONG flags;
    BOOL result;
    ULONG flagsAfter;
  } cases[] = {
      {ModuleCallback, all, TRUE, all & ~static_cast<ULONG>(ModuleWriteDataSeg)},
      {ModuleCallback, all | ModuleReferencedByMemory, TRUE, all | ModuleReferencedByMemory},
      {ThreadCallback, all, TRUE, all},
      {ThreadExCallback, all, TRUE, all},
      {IncludeThreadCallback, all, TRUE, all},
      {IncludeModuleCallback, all, TRUE, all},
      {MemoryCallback, all, FALSE, all},
      {CancelCallback, all, FALSE, all},
  };
  for (const Case& c : cases) {
    MINIDUMP_CALLBACK_INPUT input = {};
    input.CallbackType = c.type;
    MINIDUMP_CALLBACK_OUTPUT output = {};
    output.ModuleWriteFlags = c.flags;
    EXPECT_EQ(NBXCrashDump::reducedDumpCallback(nullptr, &input, &output), c.result) << c.type;
    EXPECT_EQ(output.ModuleWriteFlags, c.flagsAfter) << c.type;
  }
  MINIDUMP_CALLBACK_INPUT input = {};
  MINIDUMP_CALLBACK_OUTPUT output = {};
  // A null input or output is answered with FALSE instead of being read.
  EXPECT_FALSE(NBXCrashDump::reducedDumpCallback(nullptr, nullptr, &output));
  EXPECT_FALSE(NBXCrashDump::reducedDumpCallback(nullptr, &input, nullptr));
}

}  // namespace
