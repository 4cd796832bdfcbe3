#include "system/crash/crash_dump.h"

#include "base/atomic.h"
#include "base/exception.h"
#include "system/crash/system_library.h"
#include "system/log/report.h"

#include <windows.h>
#include <dbghelp.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <ostream>

namespace {

// IgnoreInaccessibleMemory, WithFullMemoryInfo, WithIndirectlyReferencedMemory, ScanMemory.
constexpr DWORD kReducedDumpType = 0x20850;
constexpr DWORD kLevelTextSize = 32;
constexpr DWORD kMaxModules = 256;

std::atomic<uint32_t> defaultLevel{0};

// The number keeps the names of dumps made by one process within the same second apart.
NBXAtomic& dumpCounter() {
  static NBXAtomic counter(0);
  return counter;
}

using WriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                        PMINIDUMP_EXCEPTION_INFORMATION,
                                        PMINIDUMP_USER_STREAM_INFORMATION,
                                        PMINIDUMP_CALLBACK_INFORMATION);

// Loaded on first need and kept; null when it cannot be loaded.
HMODULE debugHelpLibrary() {
  // A failed load is kept as well: later calls get the same null and do not try again.
  static const HMODULE library = NBXSystemLibrary::load("DBGHELP.DLL");
  return library;
}

// The executable's file name without folder and extension.
void programName(char (&name)[_MAX_FNAME]) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  _splitpath(path, nullptr, nullptr, name, nullptr);
}

bool writeDumpFile(WriteDumpFunction writeDump, HANDLE file, const EXCEPTION_POINTERS* pointers,
                   uint32_t level) {
  // The thread id is that of the caller, so this must run on the thread that raised the exception.
  // FALSE says that the pointers are addresses in this process.
  MINIDUMP_EXCEPTION_INFORMATION exception = {
      GetCurrentThreadId(), const_cast<EXCEPTION_POINTERS*>(pointers), FALSE};
  MINIDUMP_CALLBACK_INFORMATION callback = {&NBXCrashDump::reducedDumpCallback, nullptr};
  const bool full = level == NBXCrashDump::kFullMemoryLevel;
  const DWORD type = full ? static_cast<DWORD>(MiniDumpWithFullMemory) : kReducedDumpType;
  // The debug-help library is single-threaded: concurrent faults dump in turn.
  static std::mutex dumpLock;
  std::lock_guard<std::mutex> lock(dumpLock);
  return writeDump(GetCurrentProcess(), GetCurrentProcessId(), file,
                   static_cast<MINIDUMP_TYPE>(type), &exception, nullptr,
                   full ? nullptr : &callback);
}

using EnumModulesFunction = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, LPDWORD);
using ModuleInformationFunction = BOOL(WINAPI*)(HANDLE, HMODULE, LPMODULEINFO, DWORD);

// The first of the process's modules (at most kMaxModules of them) whose
// image holds address, with its base; null when there is none.
HMODULE moduleHolding(HMODULE processStatus, uint64_t address, uint64_t* base) {
  const auto enumModules =
      NBXSystemLibrary::find<EnumModulesFunction>(processStatus, "EnumProcessModules");
  const auto moduleInformation =
      NBXSystemLibrary::find<ModuleInformationFunction>(processStatus, "GetModuleInformation");
  if (!enumModules || !moduleInformation) return nullptr;
  HMODULE modules[kMaxModules];
  DWORD needed = 0;
  const HANDLE process = GetCurrentProcess();
  // On success needed holds the bytes that all modules take, which may be more than the array has.
  if (!enumModules(process, modules, sizeof modules, &needed)) return nullptr;
  // With 8-byte handles and 300 modules, needed is 2400, which gives 300 and is cut to the 256
  // entries filled in.
  const DWORD count = std::min<DWORD>(needed / sizeof(HMODULE), kMaxModules);
  for (DWORD i = 0; i < count; ++i) {
    MODULEINFO info;
    if (!moduleInformation(process, modules[i], &info, sizeof info)) continue;
    const uint64_t start = reinterpret_cast<uintptr_t>(info.lpBaseOfDll);
    // Subtracting, once address >= start is known, cannot wrap as start + size could. For a base
    // of 0x10000000 and a size of 0x2000, 0x10001FFF is inside and 0x10002000 is not.
    if (address >= start && address - start < info.SizeOfImage) {
      *base = start;
      return modules[i];
    }
  }
  return nullptr;
}

}  // namespace

void NBXCrashDump::dumpOnException(NBXRunTimeException& exception,
                                   const _EXCEPTION_POINTERS* pointers) {
  char fileName[kFileNameSize];
  if (dumpAtLevel(pointers, fileName)) exception.setDumpFileName(fileName);
}

bool NBXCrashDump::dumpAtLevel(const _EXCEPTION_POINTERS* pointers, char* fileName) {
  const uint32_t level = getLevel();
  if (level == 0) return false;
  makeFileName(fileName);
  write(pointers, level, fileName);
  return true;
}

void NBXCrashDump::setEnabled(bool enabled) { defaultLevel = enabled ? kEnabledLevel : 0; }

uint32_t NBXCrashDump::getLevel() {
  // Zeroed, as a value too long for the buffer leaves it undefined.
  char value[kLevelTextSize] = {};
  const DWORD length = GetEnvironmentVariableA("OPUDUMP", value, sizeof value);
  // Unset or empty gives length 0, and a value of 32 characters or more reports a length that does
  // not fit; both fall back to the default. A value of "0", or text that is not a number, yields 0
  // and turns dumps off even after setEnabled(true).
  if (length == 0 || length >= sizeof value) return defaultLevel;
  return static_cast<uint32_t>(std::atoi(value));
}

// The buffer must hold kFileNameSize bytes.
void NBXCrashDump::makeFileName(char* buffer) {
  const int32_t number = dumpCounter().incrementAndGet();
  char program[_MAX_FNAME] = {};
  programName(program);
  SYSTEMTIME now;
  GetLocalTime(&now);
  char name[kFileNameSize];
  // Dashes separate the time's parts because Windows allows no colon in a file name.
  std::snprintf(name, sizeof name, "%s_crash_%d-%02d-%02dT%02d-%02d-%02d_%d.dmp", program,
                now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                static_cast<int>(number));
  char folder[kFileNameSize];
  const DWORD folderLength = GetTempPathA(sizeof folder, folder);
  // GetTempPathA returns 0 on failure and the size it needs when the folder does not fit. The path
  // it gives ends in a backslash, so the name follows directly.
  if (folderLength > 0 && folderLength < sizeof folder) {
    const int length = std::snprintf(buffer, kFileNameSize, "%s%s", folder, name);
    if (length >= 0 && length < static_cast<int>(kFileNameSize)) return;
  }
  // Without a usable temporary folder the bare name remains, which puts the dump in the current
  // directory.
  std::snprintf(buffer, kFileNameSize, "%s", name);
}

void NBXCrashDump::write(const _EXCEPTION_POINTERS* pointers, uint32_t level,
                         const char* fileName) {
  const HMODULE library = debugHelpLibrary();
  if (!library) {
    NBXReportError() << "DBGHELP.DLL not found" << std::endl;
    return;
  }
  const auto writeDump = NBXSystemLibrary::find<WriteDumpFunction>(library, "MiniDumpWriteDump");
  if (!writeDump) {
    NBXReportError() << "DBGHELP.DLL too old" << std::endl;
    return;
  }
  // CREATE_NEW fails when the file exists, so an earlier dump is not overwritten.
  const HANDLE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Read first, as logging may itself change the thread's last error.
    const DWORD error = GetLastError();
    NBXReportError() << "Failed to create dump file " << fileName << ", error " << error
                     << std::endl;
    return;
  }
  if (writeDumpFile(writeDump, file, pointers, level)) {
    NBXReportInfo() << "Saved dump file to " << fileName << std::endl;
  } else {
    const DWORD error = GetLastError();
    NBXReportError() << "Failed to save dump file to " << fileName << ", error " << error
                     << std::endl;
  }
  CloseHandle(file);
}

int NBXCrashDump::reducedDumpCallback(void*, _MINIDUMP_CALLBACK_INPUT* input,
                                      _MINIDUMP_CALLBACK_OUTPUT* output) {
  if (!input || !output) return FALSE;
  switch (input->CallbackType) {
    case ModuleCallback:
      // Modules that no dumped memory refers to lose their data segments, which keeps the reduced
      // dump small.
      if (!(output->ModuleWriteFlags & ModuleReferencedByMemory))
        output->ModuleWriteFlags &= ~static_cast<ULONG>(ModuleWriteDataSeg);
      return TRUE;
    case ThreadCallback:
    case ThreadExCallback:
    case IncludeThreadCallback:
    case IncludeModuleCallback:
      return TRUE;
    default:
      return FALSE;
  }
}

bool NBXCrashDump::findModule(uint64_t address, char* name, uint32_t size, uint64_t* base) {
  const HMODULE processStatus = NBXSystemLibrary::load("PSAPI.DLL");
  if (!processStatus) return false;
  const HMODULE module = moduleHolding(processStatus, address, base);
  if (module) GetModuleFileNameA(module, name, size);
  // The module found belongs to the process and not to PSAPI.DLL, so its handle can still be
  // tested after this. When none was found, name and base keep what the caller put there.
  FreeLibrary(processStatus);
  return module != nullptr;
}
