// NBXFDRequestCallback: a request whose notify() calls a plain function, for
// owners that do not derive from NBXFDRequest.
//
//   void onReady(NBXFDRequest* request, SOCKET socket, uint32_t events, void* user);
//   NBXFDRequestCallback request(socket, NBXFDEvent::READ, &onReady, &state);
//
// Threads: as NBXFDRequest.
#ifndef SYSTEM_FD_FD_REQUEST_CALLBACK_H
#define SYSTEM_FD_FD_REQUEST_CALLBACK_H

#include "system/fd/fd_request.h"

class NBXFDRequestCallback : public NBXFDRequest {
public:
  using Callback = void (*)(NBXFDRequest* request, SOCKET socket, uint32_t events, void* user);

  // Sets the socket, then the mask (which registers).
  NBXFDRequestCallback(SOCKET socket, uint32_t mask, Callback callback, void* user);
  // Sets the handle (which registers it with the mask READ).
  NBXFDRequestCallback(HANDLE handle, Callback callback, void* user);

  // Calls the callback, when there is one.
  void notify(SOCKET socket, uint32_t events) override;

private:
  Callback callback_;
  void* user_;
};

#endif
