// NBXFDRequest::wait: waiting for events of one request alone.
#include "system/fd/fd_request.h"

#include "base/system_error.h"
#include "system/log/report.h"
#include "system/sync/thread.h"

#include <ostream>

bool NBXFDRequest::wait(uint32_t events, int32_t milliseconds) {
  if (!events) return false;
  if (type_ == NBXFDRequestType::HANDLE) return waitForHandle(milliseconds);
  return waitForSocket(events, milliseconds);
}

// The waited events leave the mask meanwhile, so that the registry does not
// report them as well.
bool NBXFDRequest::waitForSocket(uint32_t events, int32_t milliseconds) {
  const SOCKET socket = getSocket();
  fd_set readable, writable, failed;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  if (events & (NBXFDEvent::READ | NBXFDEvent::ACCEPT | NBXFDEvent::CLOSE))
    FD_SET(socket, &readable);
  if (events & (NBXFDEvent::WRITE | NBXFDEvent::CONNECT)) FD_SET(socket, &writable);
  if (events & (NBXFDEvent::OOB | NBXFDEvent::CONNECT)) FD_SET(socket, &failed);
  // Seconds and microseconds apart, so that long waits do not overflow.
  timeval timeout = {milliseconds / 1000, (milliseconds % 1000) * 1000};

  const uint32_t suspended = removeEvents(events);
  const int result = select(0, &readable, &writable, &failed, milliseconds < 0 ? nullptr : &timeout);
  const NBXString error = result < 0 ? NBXSystemError::getLastSocketErrorText() : NBXString();
  addEvents(suspended);

  if (result < 0) {
    NBXReportError("libNBX") << "select() failed, " << error << std::endl;
    return false;
  }
  return result > 0;
}

bool NBXFDRequest::waitForHandle(int32_t milliseconds) {
  const uint32_t result = NBXThread::waitForSingleObject(
      getHandle(), milliseconds < 0 ? INFINITE : static_cast<uint32_t>(milliseconds));
  if (result == WAIT_OBJECT_0) return true;
  if (result == WAIT_TIMEOUT) return false;
  const DWORD error = GetLastError();
  NBXReportError("libNBX") << "WaitForObj failed, e=" << error << std::endl;
  // An abandoned mutex is still taken; a failed wait is no signal.
  return result != WAIT_FAILED;
}
