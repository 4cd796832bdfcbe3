// A serialised request for the handler tests: it registers with the registry
// the test gives (or the thread's), records the events it is told of and
// runs the test's code on each notification.
#ifndef TESTS_SYSTEM_FD_RECORDING_REQUEST_H
#define TESTS_SYSTEM_FD_RECORDING_REQUEST_H

#include "system/fd/fd_request.h"

#include <winsock2.h>

#include <functional>
#include <string>
#include <vector>

class RecordingRequest : public NBXFDRequest {
public:
  // registry: null for the calling thread's registry.
  explicit RecordingRequest(NBXFDAsyncRegistry* registry = nullptr) : registry_(registry) {
    setSerializedNotify(true);
  }

  NBXFDAsyncRegistry* getHandler() override {
    return registry_ ? registry_ : NBXFDRequest::getHandler();
  }
  // The test's code runs last: it may destroy the request.
  void notify(SOCKET, uint32_t events) override {
    delivered.push_back(events);
    if (onNotify) onNotify(events);
  }

  bool sawEvent(uint32_t event) const {
    for (uint32_t events : delivered)
      if (events & event) return true;
    return false;
  }

  std::vector<uint32_t> delivered;
  std::function<void(uint32_t)> onNotify;

private:
  NBXFDAsyncRegistry* registry_;
};

// Reads what is there (the socket is non-blocking).
inline std::string drain(SOCKET socket) {
  std::string bytes;
  char buffer[256];
  int got;
  while ((got = recv(socket, buffer, sizeof buffer, 0)) > 0) bytes.append(buffer, got);
  return bytes;
}

#endif
