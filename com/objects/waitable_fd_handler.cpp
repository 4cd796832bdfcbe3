#include "com/objects/waitable_fd_handler.h"

#include "system/log/report.h"
#include "system/sync/thread.h"

bool WaitableFDHandler::waitEvent() {
  // The close event first: when both are set, the close wins.
  void* const handles[] = {closeEvent_.getHandle(), getEvent()};
  uint32_t result = NBXThread::waitForMultipleObjects(2, handles, INFINITE);
  if (result == WAIT_OBJECT_0 + 1) return true;
  if (result != WAIT_OBJECT_0) {
    NBXReportError("libNBX") << "NBXFDHandlerEventThread::WaitForMultipleObjects, e=" << GetLastError()
                             << std::endl;
  }
  return false;
}
