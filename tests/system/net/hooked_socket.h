// A client socket for the socket tests: it records its hooks in order and
// runs the test's code in onReadable.
#ifndef TESTS_SYSTEM_NET_HOOKED_SOCKET_H
#define TESTS_SYSTEM_NET_HOOKED_SOCKET_H

#include "system/net/client_socket.h"

#include <functional>
#include <string>
#include <vector>

class HookedSocket : public NBXClientSocket {
public:
  int count(const std::string& hook) const {
    int n = 0;
    for (const std::string& seen : hooks) n += seen == hook;
    return n;
  }

  // "disconnected open" when the socket was still open in onDisconnected.
  std::vector<std::string> hooks;
  std::function<void()> whenReadable;
  std::function<void(int)> whenConnectFailed;

protected:
  void onCreated() override { hooks.push_back("created"); }
  void onClosing() override { hooks.push_back("closing"); }
  void onReadable() override {
    hooks.push_back("readable");
    if (whenReadable) whenReadable();
  }
  void onDisconnected() override {
    hooks.push_back(isOpen() ? "disconnected open" : "disconnected closed");
  }
  void onConnected() override { hooks.push_back("connected"); }
  void onConnectFailed(int error) override {
    hooks.push_back("connect failed " + std::to_string(error));
    if (whenConnectFailed) whenConnectFailed(error);
  }
};

#endif
