// NBXFDHandlerWindow: an FD handler that learns socket readiness as messages
// (WSAAsyncSelect, message 883) to a hidden window of its thread, the
// "NBX Socket Notification Sink" of the window class "NBXSocketWClass". The
// host's own message loop dispatches them, or simpleMainLoop does:
//
//   NBXFDHandlerWindow* handler = new NBXFDHandlerWindow;
//   handler->makeDefault();        // creates the window
//   handler->simpleMainLoop(500);  // handles messages for 500 ms
//
// It hears of sockets only: a handle request is refused with
// NBXFDHandlerWindowHandleException.
//
// The window class is registered for the module that holds this code, so
// that two copies of the library in one process (a program that links it
// and loads the DLL) keep apart. Socket handle values are reused at once
// after a close: messages still queued for a socket the handler let go are
// dropped, so that they never reach a new socket with the same value.
//
// Threads: the window, its messages and the requests belong to the thread
// that created the window; a thread-local slot maps that thread to the
// handler whose window it has.
#ifndef SYSTEM_FD_FD_HANDLER_WINDOW_H
#define SYSTEM_FD_FD_HANDLER_WINDOW_H

#include "system/fd/fd_handler.h"

#include <windows.h>

#include <map>

class NBXFDHandlerWindow : public NBXFDHandler {
public:
  static constexpr UINT kSocketMessage = 883;
  static constexpr const char* kClassName = "NBXSocketWClass";

  NBXFDHandlerWindow();
  ~NBXFDHandlerWindow() override;

  void addRequest(NBXFDRequest* request) override;
  void removeRequest(NBXFDRequest* request) override;
  void changeRequest(NBXFDRequest* request) override;

  // Creates the window first when there is none.
  void makeDefault() override;
  // Handles the thread's messages, socket messages first. milliseconds: above
  // 0 until a timer of that time fires; -2 until a socket message was
  // handled; 0 and -1 until a WM_TIMER of the window set elsewhere.
  void simpleMainLoop(int32_t milliseconds) override;

  // Registers the window class (a class that exists is kept) and creates the
  // window; raises NBXSelectFailedException when it cannot.
  virtual void createWindow();

  // One notification message: the socket and the message word (events in
  // the low word, an error in the high word).
  void processMessage(SOCKET socket, LPARAM message);
  static LRESULT CALLBACK WndProcStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND getWindow() const { return window_; }

private:
  void select(NBXFDRequest* request, uint32_t events, const char* operation);
  void letGo(SOCKET socket);
  bool isLetGo(SOCKET socket, LPARAM message);
  // True for a socket notification (not a let-go marker).
  bool handleSocketMessage(const MSG& message);

  HWND window_ = nullptr;
  // Sockets let go whose marker message is still queued, with the number of
  // markers.
  std::map<SOCKET, int> letGo_;
};

#endif
