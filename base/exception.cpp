#include "base/exception.h"

#include "system/log/report.h"

#include <windows.h>

#include <cstdio>
#include <new>
#include <ostream>
#include <sstream>

const char* NBXException::what() const noexcept {
  try {
    std::ostringstream text;
    print(text);
    whatText_ = text.str();
    if (whatText_.size() > kMaxWhatLength) whatText_.resize(kMaxWhatLength);
    return whatText_.c_str();
  } catch (...) {
    // what() may not throw; without memory there is no text to give.
    return "NBXException";
  }
}

std::ostream& operator<<(std::ostream& out, const NBXException& e) {
  e.print(out);
  return out;
}

void NBXException::log() const { NBXReportError() << *this << std::endl; }

NBXExceptionText::NBXExceptionText(const char* text) {
  if (text) text_ = text;
}

void NBXExceptionText::print(std::ostream& out, const char* prefix,
                                     const char* separator) const {
  out << prefix;
  if (text_) out << separator << *text_;
}

NBXIllegalArgumentException::NBXIllegalArgumentException(const char* message)
    : message_(message) {}

void NBXIllegalArgumentException::print(std::ostream& out) const {
  message_.print(out, "Illegal Argument Exception", ", ");
}

NBXIllegalStateException::NBXIllegalStateException(const char* message)
    : message_(message) {}

void NBXIllegalStateException::print(std::ostream& out) const {
  message_.print(out, "Illegal State Exception", ", ");
}

NBXNullPointerException::NBXNullPointerException(const char* name) : name_(name) {}

void NBXNullPointerException::print(std::ostream& out) const {
  name_.print(out, "Null pointer", " to ");
}

NBXRangeException::NBXRangeException(int32_t index, int32_t min, int32_t max)
    : index_(index), min_(min), max_(max) {}

void NBXRangeException::print(std::ostream& out) const {
  out << "Index out of range (index=" << index_ << ", min=" << min_ << ", max=" << max_ << ")";
}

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

}  // namespace

NBXRunTimeException::NBXRunTimeException(const EXCEPTION_POINTERS* pointers)
    : code_(pointers->ExceptionRecord->ExceptionCode),
      codeAddress_(reinterpret_cast<uintptr_t>(pointers->ExceptionRecord->ExceptionAddress)),
      dataAddress_(0) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  if (code_ == kAccessViolation && record.NumberParameters >= 2)
    dataAddress_ = record.ExceptionInformation[1];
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
  }
  if (dataAddress_) {
    out << " DataAddress=";
    printAddress(out, dataAddress_);
  }
}
