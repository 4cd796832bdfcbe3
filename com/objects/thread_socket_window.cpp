/*
 * Counts the uses per thread and ties the default FD handler's life to that count, from 0 to 1 and
 * back.
 */
#include "com/objects/thread_socket_window.h"

#include "system/fd/fd_handler_window.h"
#include "system/log/report.h"

#include <memory>

namespace {

thread_local int uses = 0;

}  // namespace

CThreadSocketWindow::CThreadSocketWindow() : thread_(GetCurrentThreadId()) {
  if (uses == 0) {
    auto handler = std::make_unique<NBXFDHandlerWindow>();
    handler->makeDefault();
    handler.release();  // the thread's default now; deleteThreadDefault deletes it
  }
  // Counted only after the window stands: if making it throws, the count stays 0 and the next use
  // tries again.
  ++uses;
}

CThreadSocketWindow::~CThreadSocketWindow() {
  if (GetCurrentThreadId() != thread_) {
    NBXReportError() << "Socket window of thread " << thread_ << " released on thread "
                     << GetCurrentThreadId() << "; it stays" << std::endl;
    return;
  }
  if (--uses == 0) NBXFDHandler::deleteThreadDefault();
}

int CThreadSocketWindow::usesOnThisThread() { return uses; }
