#include "base/exception.h"
#include "system/crash/crash_dump.h"

#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/watchdog.h"
#include "tests/system/crash/crash_test_support.h"
#include "tests/system/crash/faults.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string hex16(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
  return text;
}

uint64_t programBase() { return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)); }

// What a fault on a translating thread gave: the exception, when one was
// caught, and whether the faulting function's local was destroyed.
struct Outcome {
  std::optional<NBXRunTimeException> exception;
  bool destroyed = false;
};

// Runs the fault count times on a new thread that installs the translator
// first.
std::vector<Outcome> faultOnTranslatingThread(void (*fault)(bool&), int count = 1) {
  std::vector<Outcome> outcomes(count);
  HelperThread thread([&] {
    NBXRunTimeException::installTranslator();
    for (Outcome& outcome : outcomes) {
      try {
        fault(outcome.destroyed);
      } catch (const NBXRunTimeException& e) {
        outcome.exception = e;
      }
    }
  });
  thread.join(240000);  // a full-memory dump takes its time
  return outcomes;
}

void readNull(bool& destroyed) { faults::read(0x10, destroyed); }
void divideByZero(bool& destroyed) { faults::divide(7, 0, destroyed); }

TEST(TranslatorTest, FaultsBecomeRunTimeExceptionsNamingTheModule) {
  ScopedEnvironment noDump("OPUDUMP", nullptr);
  struct Case {
    void (*fault)(bool&);
    uint32_t code;
    const char* name;
    uint64_t dataAddress;
  } cases[] = {
      {&readNull, 0xC0000005, "ACCESS_VIOLATION", 0x10},
      {&divideByZero, 0xC0000094, "INT_DIVIDE_BY_ZERO", 0},
  };
  for (const Case& c : cases) {
    // The thread faults again after a translation.
    for (const Outcome& outcome : faultOnTranslatingThread(c.fault, 2)) {
      ASSERT_TRUE(outcome.exception) << c.name;
      const NBXRunTimeException& e = *outcome.exception;
      EXPECT_TRUE(outcome.destroyed) << c.name;
      EXPECT_EQ(e.getCode(), c.code);
      EXPECT_EQ(e.getDataAddress(), c.dataAddress);
      EXPECT_EQ(e.getDumpFileName(), nullptr);
      const uint64_t address = e.getCodeAddress();
      std::string text = "Runtime exception " + std::string(c.name) + " CodeAddress=" +
                         hex16(address) + " in module system_crash_test.exe at offset " +
                         hex16(address - programBase());
      if (c.dataAddress) text += " DataAddress=" + hex16(c.dataAddress);
      EXPECT_STREQ(e.what(), text.c_str());
    }
  }
}

// Faults on a translating thread at the dump level that OPUDUMP (null:
// unset) and the default give; type: the dump type that the header of the
// dump file must name, 0 for no dump.
void expectDumpOfFault(const char* value, bool enabled, ULONG64 type) {
  const std::string label = std::string("OPUDUMP=") + (value ? value : "(unset)") +
                            " enabled=" + std::to_string(enabled);
  TempFolder folder;
  ScopedEnvironment temp("TMP", ansiPath(folder).c_str());
  ScopedEnvironment level("OPUDUMP", value);
  NBXCrashDump::setEnabled(enabled);
  MemoryLog log;
  const Outcome outcome = faultOnTranslatingThread(&readNull).front();
  NBXCrashDump::setEnabled(false);
  ASSERT_TRUE(outcome.exception) << label;
  const char* fileName = outcome.exception->getDumpFileName();
  if (!type) {
    EXPECT_EQ(fileName, nullptr) << label;
    EXPECT_TRUE(filesIn(folder).empty()) << label;
    EXPECT_TRUE(log.reports().empty()) << label;
    return;
  }
  ASSERT_NE(fileName, nullptr) << label;
  EXPECT_EQ(std::string(fileName).rfind(ansiPath(folder) + "\\system_crash_test_crash_", 0), 0u)
      << fileName;
  EXPECT_EQ(log.reports(),
            std::vector<std::string>{"INFO |Saved dump file to " + std::string(fileName)});
  const MINIDUMP_HEADER header = readDumpHeader(fileName);
  EXPECT_EQ(header.Signature, kDumpSignature) << label;
  EXPECT_EQ(header.Flags, type) << label;
}

TEST(TranslatorTest, DumpIsWrittenForTheLevelsThatAskForOne) {
  struct Case {
    const char* value;
    bool enabled;
    ULONG64 type;
  } cases[] = {
      {nullptr, false, 0},
      {"0", true, 0},
      {"5", false, 0x20850},
      {nullptr, true, 0x20850},
  };
  for (const Case& c : cases) expectDumpOfFault(c.value, c.enabled, c.type);
}

// About 100 MB and half a minute under Wine: run by a test entry of its own
// (tests/system/crash/CMakeLists.txt), beside the others.
TEST(TranslatorTest, DISABLED_FullMemoryDumpAtLevelOne) {
  expectDumpOfFault("1", false, MiniDumpWithFullMemory);
}

}  // namespace
