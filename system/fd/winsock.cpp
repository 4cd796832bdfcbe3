/*
 * Starts WinSock for the process: the static in nbxStartWinSock runs the start on the first call,
 * and its result, success or failure, stands for later calls.
 */
#include "system/fd/winsock.h"

#include "system/log/report.h"

#include <winsock2.h>

#include <ostream>

namespace {

constexpr WORD kWinSockVersion = MAKEWORD(2, 0);

bool startWinSock() {
  WSADATA data;
  if (WSAStartup(kWinSockVersion, &data) != 0) {
    NBXReportError("libNBX") << "NBXSocket: WinSocket library is not available!" << std::endl;
    return false;
  }
  if (data.wVersion == kWinSockVersion) return true;
  // WSAStartup succeeded here, though with another version, so it needs its matching cleanup
  // before the failure is reported.
  WSACleanup();
  NBXReportError("libNBX") << "NBXSocket: Required version of WinSocket library is not available!"
                           << std::endl
                           << "Available is: " << int(LOBYTE(data.wVersion)) << "."
                           << int(HIBYTE(data.wVersion)) << std::endl;
  return false;
}

}  // namespace

void nbxStartWinSock() {
  static const bool started = startWinSock();
  (void)started;
}
