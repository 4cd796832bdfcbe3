/*
 * Forwards a request's events to a plain function; both constructors store the callback and its
 * user pointer before the setters run, because those may register the request.
 */
#include "system/fd/fd_request_callback.h"

NBXFDRequestCallback::NBXFDRequestCallback(SOCKET socket, uint32_t mask, Callback callback,
                                           void* user)
    : callback_(callback), user_(user) {
  setSocket(socket);
  setEvents(mask);
}

NBXFDRequestCallback::NBXFDRequestCallback(HANDLE handle, Callback callback, void* user)
    : callback_(callback), user_(user) {
  setHandle(handle);
}

void NBXFDRequestCallback::notify(SOCKET socket, uint32_t events) {
  if (callback_) callback_(this, socket, events, user_);
}
