#include "system/crash/fault_site.h"

#include <windows.h>

// The personality routine that g++ names in the exception table of every
// function with cleanups or handlers; its language data follows it there.
extern "C" EXCEPTION_DISPOSITION __gxx_personality_seh0(PEXCEPTION_RECORD, void*, PCONTEXT,
                                                        PDISPATCHER_CONTEXT);

namespace {

// UNWIND_INFO flags (in the top five bits of its first byte).
constexpr uint8_t kHasHandler = 0x1 | 0x2;  // UNW_FLAG_EHANDLER, UNW_FLAG_UHANDLER
constexpr uint8_t kChained = 0x4;           // UNW_FLAG_CHAININFO

// The pointer encodings of the language data that g++ writes.
constexpr uint8_t kOmitted = 0xFF;   // DW_EH_PE_omit
constexpr uint8_t kUleb128 = 0x01;   // DW_EH_PE_uleb128

uint64_t readUleb128(const uint8_t*& data) {
  uint64_t value = 0;
  int shift = 0;
  uint8_t byte;
  do {
    byte = *data++;
    if (shift < 64) value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    shift += 7;
  } while (byte & 0x80);
  return value;
}

// The call-site table of g++'s language data: ranges of code (offsets from
// the function's start) from which an exception may leave, sorted.
bool callSiteTableCovers(const uint8_t* data, uint64_t offset) {
  if (*data++ != kOmitted) return false;  // a landing-pad base g++ never writes
  if (*data++ != kOmitted) readUleb128(data);  // the offset of the type table
  if (*data++ != kUleb128) return false;
  const uint64_t tableSize = readUleb128(data);
  const uint8_t* const end = data + tableSize;
  while (data < end) {
    const uint64_t start = readUleb128(data);
    const uint64_t length = readUleb128(data);
    readUleb128(data);  // landing pad
    readUleb128(data);  // action
    if (offset < start) return false;
    if (offset - start < length) return true;
  }
  return false;
}

// The module's own function table says whether its frame can be unwound
// from the instruction at pc with the cleanups it needs.
bool frameCanUnwindFrom(uint64_t pc) {
  DWORD64 imageBase = 0;
  const RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(pc, &imageBase, nullptr);
  if (!function) return true;  // a leaf function: nothing to clean up
  const auto* unwindInfo = reinterpret_cast<const uint8_t*>(imageBase + function->UnwindData);
  const uint8_t flags = unwindInfo[0] >> 3;
  if (flags & kChained) return false;
  if (!(flags & kHasHandler)) return true;
  // The handler's address follows the unwind codes, padded to an even count.
  const uint8_t codeCount = unwindInfo[2];
  const auto* handler = reinterpret_cast<const DWORD*>(unwindInfo + 4 + 2 * ((codeCount + 1) & ~1));
  if (imageBase + *handler != reinterpret_cast<uint64_t>(&__gxx_personality_seh0)) return false;
  return callSiteTableCovers(reinterpret_cast<const uint8_t*>(handler + 1),
                             pc - (imageBase + function->BeginAddress));
}

}  // namespace

NBXFaultSite::NBXFaultSite() : moduleStart_(0), moduleEnd_(0) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<const char*>(&frameCanUnwindFrom), &module);
  if (!module) return;
  const auto* image = reinterpret_cast<const uint8_t*>(module);
  const auto* dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* ntHeaders = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dosHeader->e_lfanew);
  moduleStart_ = reinterpret_cast<uintptr_t>(image);
  moduleEnd_ = moduleStart_ + ntHeaders->OptionalHeader.SizeOfImage;
}

bool NBXFaultSite::canThrowAt(uint64_t address) const {
  if (address < moduleStart_ || address >= moduleEnd_) return false;
  return frameCanUnwindFrom(address);
}
