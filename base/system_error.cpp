/*
 * Turns an error number into text by one of two routes, chosen by the number's range alone. Socket
 * codes are looked up by binary search in a constant table, and the rest go to FormatMessageA.
 * Both routes fall back to a text that holds the number, so a code without a message can still be
 * identified.
 */
#include "base/system_error.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <iterator>

namespace {

struct SocketErrorText {
  uint32_t code;
  const char* text;
};

// Sorted by code.
constexpr SocketErrorText kSocketErrorTexts[] = {
    {10004, "Interrupted function call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Inappropriate message buffer length"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection because of reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references: can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Symbolic link loop"},
    {10063, "Filename too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Process limit reached"},
    {10068, "Too many users"},
    {10069, "DQUOT"},
    {10070, "Stale NFS file handle"},
    {10071, "The object is remote"},
    {10091, "SYSNOTREADY"},
    {10092, "VERNOTSUPPORTED"},
    {10093, "NOTINITIALISED"},
    {10101, "DISCON"},
    {10102, "NOMORE"},
    {10103, "AIO operation canceled"},
    {10104, "INVALIDPROCTABLE"},
    {10105, "INVALIDPROVIDER"},
    {10106, "PROVIDERFAILEDINIT"},
    {10107, "SYSCALLFAILURE"},
    {10110, "NO_MORE"},
    {10111, "CANCELLED"},
    {10112, "REFUSED"},
    {11005, "at least one Reserve has arrived"},
    {11006, "at least one Path has arrived"},
    {11007, "there are no senders"},
    {11008, "there are no receivers"},
    {11009, "Reserve has been confirmed"},
    {11010, "error due to lack of resources"},
    {11011, "rejected for administrative reasons - bad credentials"},
    {11012, "unknown or conflicting style"},
    {11013, "problem with some part of the filterspec or providerspecif"},
    {11014, "problem with some part of the flowspec"},
    {11015, "general error"},
};

constexpr uint32_t kFirstSocketCode = 10000;
constexpr uint32_t kSocketCodeCount = 2000;

// One comparison checks both ends, because unsigned subtraction wraps: 11999 gives 1999 and
// passes, 12000 gives 2000 and fails, and 5 gives 4294957301 and fails.
bool isSocketCode(uint32_t code) { return code - kFirstSocketCode < kSocketCodeCount; }

// The table's text, or the code's decimal number when the table has none.
NBXString socketErrorText(uint32_t code) {
  // The binary search depends on the table's ascending order; a row added out of place could hide
  // other rows.
  const SocketErrorText* row = std::lower_bound(
      std::begin(kSocketErrorTexts), std::end(kSocketErrorTexts), code,
      [](const SocketErrorText& entry, uint32_t wanted) { return entry.code < wanted; });
  // lower_bound returns the first row whose code is not below the wanted one, which may be the end
  // or another code. For 10005 it stops at 10009, so the result is the number "10005".
  if (row != std::end(kSocketErrorTexts) && row->code == code) return NBXString(row->text);
  return NBXString::format("%u", code);
}

NBXString systemMessageText(uint32_t code) {
  char* message = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in message, which is
  // why the address of a pointer is passed as a char*. IGNORE_INSERTS leaves placeholders such as
  // %1 in the text, as no arguments are supplied for them.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<char*>(&message), 0, nullptr);
  if (length == 0 || !message) return NBXString::format("Unknown error 0x%08x", code);
  // Freed even when making the string fails.
  struct LocalBlock {
    ~LocalBlock() { LocalFree(block); }
    void* block;
  } owner{message};
  // length leaves out the terminator. The returned string is constructed before owner's destructor
  // frees the block, so message is still valid while it is read.
  return NBXString(message, static_cast<int32_t>(length));
}

}  // namespace

NBXString NBXSystemError::getText(uint32_t code) {
  return isSocketCode(code) ? socketErrorText(code) : systemMessageText(code);
}

// GetLastError() is evaluated before getText() runs, so the system calls made there cannot replace
// the code first. The caller must likewise ask before making another call that may set it.
NBXString NBXSystemError::getLastErrorText() { return getText(GetLastError()); }

NBXString NBXSystemError::getLastSocketErrorText() {
  return getText(static_cast<uint32_t>(WSAGetLastError()));
}
