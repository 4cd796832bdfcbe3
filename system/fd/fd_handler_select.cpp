// NBXFDHandler::dispatchBySelect: readiness found by select, for a handler
// that has no notification of its own.
#include "system/fd/fd_handler.h"

#include "base/guarded_ptr.h"
#include "base/system_error.h"
#include "system/fd/fd_event.h"
#include "system/fd/fd_exception.h"
#include "system/fd/fd_request.h"

#include <algorithm>

namespace {

struct ReadySets {
  fd_set readable;
  fd_set writable;
  fd_set failed;
};

// FD_SET ignores sockets beyond the set's 64 places.
bool fillSets(const std::vector<NBXFDRequest*>& requests, ReadySets* sets) {
  FD_ZERO(&sets->readable);
  FD_ZERO(&sets->writable);
  FD_ZERO(&sets->failed);
  for (NBXFDRequest* request : requests) {
    if (request->getType() != NBXFDRequestType::SOCKET || !request->isValid()) continue;
    const SOCKET socket = request->getSocket();
    const uint32_t mask = request->getEvents();
    if (mask & (NBXFDEvent::READ | NBXFDEvent::ACCEPT | NBXFDEvent::CLOSE))
      FD_SET(socket, &sets->readable);
    if (mask & (NBXFDEvent::WRITE | NBXFDEvent::CONNECT)) FD_SET(socket, &sets->writable);
    if (mask & (NBXFDEvent::OOB | NBXFDEvent::CONNECT)) FD_SET(socket, &sets->failed);
  }
  return sets->readable.fd_count + sets->writable.fd_count + sets->failed.fd_count > 0;
}

bool nothingToRead(SOCKET socket) {
  u_long unread = 0;
  return ioctlsocket(socket, FIONREAD, &unread) != 0 || unread == 0;
}

// Takes the socket out of the set when it is there.
bool take(SOCKET socket, fd_set* set) {
  if (!FD_ISSET(socket, set)) return false;
  FD_CLR(socket, set);
  return true;
}

// The one event of this pass for the request, by priority; 0 for none.
uint32_t nextEvent(const NBXFDRequest& request, ReadySets* sets) {
  const SOCKET socket = request.getSocket();
  const uint32_t mask = request.getEvents();
  if ((mask & NBXFDEvent::ACCEPT) && take(socket, &sets->readable)) return NBXFDEvent::ACCEPT;
  if ((mask & NBXFDEvent::CONNECT) &&
      (take(socket, &sets->writable) | take(socket, &sets->failed)))
    return NBXFDEvent::CONNECT;
  if ((mask & NBXFDEvent::CLOSE) && FD_ISSET(socket, &sets->readable) && nothingToRead(socket)) {
    take(socket, &sets->readable);
    return NBXFDEvent::CLOSE;
  }
  if ((mask & NBXFDEvent::READ) && take(socket, &sets->readable)) return NBXFDEvent::READ;
  if ((mask & NBXFDEvent::WRITE) && take(socket, &sets->writable)) return NBXFDEvent::WRITE;
  if ((mask & NBXFDEvent::OOB) && take(socket, &sets->failed)) return NBXFDEvent::OOB;
  return 0;
}

}  // namespace

// Notifications may add, remove or destroy requests and the handler itself:
// the pass goes over guarded copies and skips what is gone.
int NBXFDHandler::dispatchBySelect(int32_t milliseconds) {
  ReadySets sets;
  if (!fillSets(requests_, &sets)) return 0;
  timeval timeout = {milliseconds / 1000, (milliseconds % 1000) * 1000};
  const int ready = select(0, &sets.readable, &sets.writable, &sets.failed,
                           milliseconds < 0 ? nullptr : &timeout);
  if (ready < 0)
    throw NBXSelectFailedException("Select() failed, " + NBXSystemError::getLastSocketErrorText());
  if (ready == 0) return 0;

  const std::vector<NBXGuardedPtr<NBXFDRequest>> pass(requests_.begin(), requests_.end());
  NBXGuardedPtr<NBXFDHandler> alive(this);
  int delivered = 0;
  for (const NBXGuardedPtr<NBXFDRequest>& request : pass) {
    if (!request || std::find(requests_.begin(), requests_.end(), request.get()) == requests_.end())
      continue;
    const uint32_t event = nextEvent(*request, &sets);
    if (!event) continue;
    request->callNotify(event);
    ++delivered;
    if (!alive) break;
  }
  return delivered;
}
