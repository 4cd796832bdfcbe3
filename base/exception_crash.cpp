// NBXRunTimeException, the member of the family that stands on the crash
// wing: its text names the faulting module, making one writes the dump that
// the dump level asks for, and installTranslator hands the calling thread to
// the fault translator.
#include "base/exception.h"

#include "system/crash/crash_dump.h"
#include "system/crash/translator.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

struct CodeName {
  uint32_t code;
  const char* name;
};

// "ARRAY_BOUNDS_EXCEEDE" is the system's own text, cut at 20 characters.
constexpr CodeName kCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDE"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    {0xC06D007E, "MODULE_NOT_FOUND"},
    {0xC06D007F, "PROCEDURE_NOT_FOUND"},
};

const char* codeName(uint32_t code) {
  for (const CodeName& entry : kCodeNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

// Addresses print as 16 upper-case hex digits, whatever the C runtime's %p does.
void printAddress(std::ostream& out, uint64_t address) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(address));
  out << text;
}

// " in module x.dll at offset ..." when a module of the process holds address.
void printModule(std::ostream& out, uint64_t address) {
  char path[MAX_PATH] = {};
  uint64_t base = 0;
  if (!NBXCrashDump::findModule(address, path, sizeof path, &base)) return;
  const char* slash = std::strrchr(path, '\\');
  out << " in module " << (slash ? slash + 1 : path) << " at offset ";
  printAddress(out, address - base);
}

}  // namespace

NBXRunTimeException::NBXRunTimeException(const EXCEPTION_POINTERS* pointers)
    : code_(pointers->ExceptionRecord->ExceptionCode),
      codeAddress_(reinterpret_cast<uintptr_t>(pointers->ExceptionRecord->ExceptionAddress)),
      dataAddress_(0) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  if (code_ == kAccessViolation && record.NumberParameters >= 2)
    dataAddress_ = record.ExceptionInformation[1];
  NBXCrashDump::dumpOnException(*this, pointers);
}

void NBXRunTimeException::print(std::ostream& out) const {
  out << "Runtime exception ";
  if (const char* name = codeName(code_)) {
    out << name;
  } else {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code_));
    out << "CODE " << hex;
  }
  if (codeAddress_) {
    out << " CodeAddress=";
    printAddress(out, codeAddress_);
    printModule(out, codeAddress_);
  }
  if (dataAddress_) {
    out << " DataAddress=";
    printAddress(out, dataAddress_);
  }
}

void NBXRunTimeException::installTranslator() { NBXFaultTranslator::installOnCurrentThread(); }
