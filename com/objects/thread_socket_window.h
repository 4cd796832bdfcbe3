// CThreadSocketWindow: one use of the calling thread's socket notification
// window. The first use on a thread makes an NBXFDHandlerWindow the
// thread's default FD handler, so sockets opened there are serviced by the
// thread's messages; the last use on that thread deletes it again. Title
// managers and clients each hold one, so a client a script keeps after its
// manager is gone is still serviced.
//
//   CThreadSocketWindow window;       // raises when the window cannot be made
//
// Threads: the count is per thread. A use released on another thread than
// the one that took it leaves that thread's window alone (it cannot be
// deleted from here) and is reported.
#ifndef COM_OBJECTS_THREAD_SOCKET_WINDOW_H
#define COM_OBJECTS_THREAD_SOCKET_WINDOW_H

#include <windows.h>

class CThreadSocketWindow {
public:
  CThreadSocketWindow();
  ~CThreadSocketWindow();
  CThreadSocketWindow(const CThreadSocketWindow&) = delete;
  CThreadSocketWindow& operator=(const CThreadSocketWindow&) = delete;

  // The number of uses on the calling thread.
  static int usesOnThisThread();

private:
  DWORD thread_;
};

#endif
