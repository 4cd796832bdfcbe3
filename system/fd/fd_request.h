// NBXFDRequest: one socket or one waitable Win32 handle, the events its owner
// wants to hear of (the mask), and notify(), which receives them. Owners
// derive from it (the TCP sockets, NBXEvent) or use NBXFDRequestCallback.
//
//   class Reader : public NBXFDRequest {
//     void notify(SOCKET socket, uint32_t events) override { ...; addEvents(NBXFDEvent::READ); }
//   };
//   reader.setSocket(socket);
//   reader.addEvents(NBXFDEvent::READ);  // registers with the thread's registry
//
// Registration: a request with a socket or handle, a non-zero mask and not
// disabled is registered with the registry getHandler() names (by default
// the calling thread's NBXFDRandevous); changing the mask tells that
// registry, and a request left without socket or mask leaves it. The request
// remembers the registry it registered with, so changes and the removal go
// there even when getHandler() would now name another, and it counts as
// unregistered once that registry is destroyed.
//
// Delivery: handlers call callNotify(). With serialised notify (the sockets
// set it) delivery is one-shot and never re-entered: the delivered events
// leave the mask until the request adds them again, events arriving while
// notify() runs are delivered right after it returns, and the registry hears
// of mask changes only when the notification is over. The request may be
// destroyed inside its own notify(); delivery then ends without touching it.
// Exceptions from notify() are reported to the error log, never passed on.
//
// wait() waits for events of this request alone (select on the socket, or a
// wait on the handle), with its events taken out of the mask meanwhile; it
// lives in fd_request_wait.cpp.
//
// Threads: a request is registered, changed and notified on the thread that
// owns its registry, or with a threaded handler changed on its owner's
// thread while it is notified on the handler's. The request's lock
// serialises the delivery bookkeeping and every change of socket, handle,
// mask or registration (setSocket, setHandle, setEvents, addEvents,
// removeEvents, setDisabled) against one another; it is never held while
// notify() runs. getSocket(), getHandle(), getType(), getEvents() and
// isRegistered() take no lock: a threaded handler reads them under its own
// lock, which the registration takes inside this one. Lock order: a caller's
// own lock, then this lock, then a handler's lock, then the error log's.
#ifndef SYSTEM_FD_FD_REQUEST_H
#define SYSTEM_FD_FD_REQUEST_H

#include "base/die_base.h"
#include "system/fd/fd_async_registry.h"
#include "system/fd/fd_event.h"
#include "system/sync/critical_section.h"

#include <winsock2.h>

#include <atomic>
#include <cstdint>

class NBXFDRequest : public NBXDieBase {
public:
  // No socket, no events, not registered.
  NBXFDRequest();
  // Registers at once when the socket is not INVALID_SOCKET and the mask not 0.
  NBXFDRequest(SOCKET socket, uint32_t mask);
  ~NBXFDRequest() override;
  NBXFDRequest(const NBXFDRequest&) = delete;
  NBXFDRequest& operator=(const NBXFDRequest&) = delete;

  // The events of a socket request; a handle request gets socket 0 and events 0.
  virtual void notify(SOCKET socket, uint32_t events) = 0;
  // The registry to register with next.
  virtual NBXFDAsyncRegistry* getHandler();

  // Leave the registry at once (even inside a notification, while the old
  // socket or handle is still open), then register the new one; inside a
  // notification setSocket registers it at once, with the registry it left.
  void setSocket(SOCKET socket);
  // A handle other than INVALID_HANDLE_VALUE gets the mask READ; none gets 0.
  void setHandle(HANDLE handle);

  void setEvents(uint32_t mask);
  void addEvents(uint32_t events);
  // The given events that were in the mask.
  uint32_t removeEvents(uint32_t events);

  void setSerializedNotify(bool serialized) { serializedNotify_ = serialized; }
  // A disabled request keeps a registration it has but tells its registry
  // nothing more; enabling registers it when it should be.
  void setDisabled(bool disabled);

  void callNotify(uint32_t events);

  // True when one of the events came within the time (negative: no limit);
  // false for no events, on time-out and on failure (reported).
  bool wait(uint32_t events, int32_t milliseconds);
  bool waitForever(uint32_t events) { return wait(events, -1); }

  // INVALID_SOCKET for a handle request, INVALID_HANDLE_VALUE for a socket request.
  SOCKET getSocket() const;
  HANDLE getHandle() const;
  NBXFDRequestType getType() const { return type_; }
  // The mask the registry works with: while a serialised notification runs,
  // the mask as it was when it began.
  uint32_t getEvents() const;
  bool isValid() const;
  bool isRegistered() const { return registry_ != nullptr; }

  // For a registry that hands its requests on to another (a thread's registry
  // taking back the requests of its default handler), or to none (a handler
  // refused one). Takes no lock of the request: it runs under a handler's.
  // The request counts as registered with from until it counts as registered
  // with to, never with none in between: another thread (a threaded
  // handler's, ending a delivery) reads it meanwhile.
  void handOver(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to);
  // For a thread's registry that gives up a handler, on that registry's
  // thread: true when the request came to the handler through the registry,
  // or was registered with the handler directly on the calling thread.
  bool belongsTo(const NBXFDAsyncRegistry* threadRegistry, const NBXFDAsyncRegistry* handler) const;

private:
  void updateRegistration();
  void registerWith(NBXFDAsyncRegistry* registry, uint32_t thread);
  void unregister();
  void switchRegistry(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to);
  bool watch(NBXFDAsyncRegistry* registry);
  void unwatch(NBXFDAsyncRegistry* registry);
  static void forgetRegistry(void* registry, uint64_t request);
  void deliverSerialized(uint32_t events);
  uint32_t takePending();
  bool waitForSocket(uint32_t events, int32_t milliseconds);
  bool waitForHandle(int32_t milliseconds);

  bool enabled_ = true;
  bool serializedNotify_ = false;
  // The accessors read these without the lock.
  std::atomic<bool> inNotify_{false};
  std::atomic<NBXFDRequestType> type_{NBXFDRequestType::SOCKET};
  std::atomic<uintptr_t> fd_;  // the socket or the handle
  std::atomic<uint32_t> mask_{0};
  std::atomic<uint32_t> savedMask_{0};
  uint32_t pending_ = 0;
  // Null while not registered; cleared by the registry's end (forgetRegistry,
  // a destroy handler on it).
  std::atomic<NBXFDAsyncRegistry*> registry_{nullptr};
  std::atomic<uint32_t> registeringThread_{0};  // the thread the registration counts for
  NBXCriticalSection lock_;
};

#endif
