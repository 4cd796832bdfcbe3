#include "system/fd/fd_request.h"

#include "base/guarded_ptr.h"
#include "system/fd/fd_handler.h"
#include "system/fd/fd_randevous.h"
#include "system/log/report.h"

#include <exception>
#include <ostream>

namespace {

constexpr uintptr_t kNone = ~uintptr_t(0);  // INVALID_SOCKET, INVALID_HANDLE_VALUE

uint64_t addressOf(const NBXFDRequest* request) { return reinterpret_cast<uintptr_t>(request); }

}  // namespace

NBXFDRequest::NBXFDRequest() : fd_(kNone) {}

NBXFDRequest::NBXFDRequest(SOCKET socket, uint32_t mask) : fd_(socket), mask_(mask) {
  updateRegistration();
}

NBXFDRequest::~NBXFDRequest() {
  if (isRegistered()) unregister();
}

NBXFDAsyncRegistry* NBXFDRequest::getHandler() { return NBXFDHandler::threadRegistry(); }

// While a serialised notification runs, its end applies the mask.
void NBXFDRequest::updateRegistration() {
  if (inNotify_) return;
  if (isValid() && mask_ != 0) {
    if (!enabled_) return;
    if (NBXFDAsyncRegistry* registry = registry_)
      registry->changeRequest(this);
    else
      registerWith(getHandler(), GetCurrentThreadId());
  } else if (enabled_ && isRegistered()) {
    unregister();
  }
}

// Registered only once the registry took the request (a window handler
// refuses handles by raising). The thread is known before the handler lists
// the request, for a registry giving the handler up on another thread.
void NBXFDRequest::registerWith(NBXFDAsyncRegistry* registry, uint32_t thread) {
  if (!registry) return;
  registeringThread_ = thread;
  registry->addRequest(this);
  switchRegistry(nullptr, registry);
}

// The registry is read once: its end on another thread may clear it.
void NBXFDRequest::unregister() {
  NBXFDAsyncRegistry* registry = registry_;
  if (!registry) return;
  registry->removeRequest(this);
  switchRegistry(registry, nullptr);
}

// The new registry is watched before the request names it, and the old one
// let go only after, so that a reader on another thread finds the one or the
// other. Nothing changes when the request no longer names from.
void NBXFDRequest::switchRegistry(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to) {
  if (to && !watch(to)) to = nullptr;
  NBXFDAsyncRegistry* named = from;
  if (registry_.compare_exchange_strong(named, to)) {
    if (from) unwatch(from);
  } else if (to) {
    unwatch(to);
  }
}

// A registry whose destroy handlers already run is as good as gone.
bool NBXFDRequest::watch(NBXFDAsyncRegistry* registry) {
  if (registry->isNotifying()) return false;
  registry->addDestroyHandler(&forgetRegistry, addressOf(this), registry);
  return true;
}

void NBXFDRequest::unwatch(NBXFDAsyncRegistry* registry) {
  registry->removeDestroyHandler(&forgetRegistry, addressOf(this));
}

void NBXFDRequest::forgetRegistry(void* registry, uint64_t request) {
  NBXFDAsyncRegistry* dying = static_cast<NBXFDAsyncRegistry*>(registry);
  reinterpret_cast<NBXFDRequest*>(static_cast<uintptr_t>(request))
      ->registry_.compare_exchange_strong(dying, nullptr);
}

// Under the lock, as the end of a delivery on a threaded handler's thread
// applies the mask and the registration. Inside a notification the new
// socket registers at once, with the registry the old one left: left to the
// notification's end, which may run on a threaded handler's thread, it would
// register with that thread's own registry. It still counts for the thread
// that registered it.
void NBXFDRequest::setSocket(SOCKET socket) {
  NBXCriticalSectionLock hold(&lock_);
  NBXFDAsyncRegistry* left = enabled_ ? registry_.load() : nullptr;
  if (left) unregister();
  type_ = NBXFDRequestType::SOCKET;
  fd_ = socket;
  if (inNotify_ && left && isValid() && getEvents() != 0)
    registerWith(left, registeringThread_);
  else
    updateRegistration();
}

void NBXFDRequest::setHandle(HANDLE handle) {
  NBXCriticalSectionLock hold(&lock_);
  if (enabled_ && isRegistered()) unregister();
  type_ = NBXFDRequestType::HANDLE;
  fd_ = reinterpret_cast<uintptr_t>(handle);
  mask_ = isValid() ? uint32_t{NBXFDEvent::READ} : 0;
  updateRegistration();
}

void NBXFDRequest::setEvents(uint32_t mask) {
  NBXCriticalSectionLock hold(&lock_);
  mask_ = mask;
  updateRegistration();
}

// A mask that stays as it was is not told again: every update of a socket's
// registration is a system call, and reads and writes re-arm their event
// after every piece.
void NBXFDRequest::addEvents(uint32_t events) {
  if (!events) return;
  NBXCriticalSectionLock hold(&lock_);
  const uint32_t before = mask_;
  mask_ |= events;
  if (mask_ != before || !isRegistered()) updateRegistration();
}

uint32_t NBXFDRequest::removeEvents(uint32_t events) {
  NBXCriticalSectionLock hold(&lock_);
  const uint32_t removed = mask_ & events;
  mask_ &= ~events;
  if (removed || !isRegistered()) updateRegistration();
  return removed;
}

void NBXFDRequest::setDisabled(bool disabled) {
  NBXCriticalSectionLock hold(&lock_);
  enabled_ = !disabled;
  if (enabled_ && !inNotify_ && isValid() && mask_ != 0 && !isRegistered())
    registerWith(getHandler(), GetCurrentThreadId());
}

void NBXFDRequest::callNotify(uint32_t events) {
  try {
    if (type_ == NBXFDRequestType::HANDLE)
      notify(0, 0);
    else if (!serializedNotify_)
      notify(getSocket(), events);
    else
      deliverSerialized(events);
  } catch (const std::exception& e) {
    NBXReportError("libNBX") << "NBXFDRequest::callNotify returned with exception: " << e.what()
                             << std::endl;
  } catch (...) {
    NBXReportError("libNBX") << "NBXFDRequest::callNotify returned with unknown exception!"
                             << std::endl;
  }
}

// A notification that arrives while one runs (notify() may pump messages or
// wait) only adds its events for the running one to deliver.
void NBXFDRequest::deliverSerialized(uint32_t events) {
  {
    NBXCriticalSectionLock hold(&lock_);
    if (inNotify_) {
      pending_ |= events;
      return;
    }
    // In this order the effective mask stays whole for a reader without the lock.
    savedMask_ = mask_.load();
    inNotify_ = true;
    pending_ = events;
    mask_ &= ~events;
  }
  NBXGuardedPtr<NBXFDRequest> alive(this);
  try {
    while (const uint32_t taken = takePending()) {
      notify(getSocket(), taken);
      if (!alive) return;
    }
  } catch (...) {
    // The delivered events stay out of the mask; the registry hears of the
    // mask at its next change.
    if (alive) {
      NBXCriticalSectionLock hold(&lock_);
      inNotify_ = false;
    }
    throw;
  }
  NBXCriticalSectionLock hold(&lock_);
  inNotify_ = false;
  setEvents(mask_);
}

uint32_t NBXFDRequest::takePending() {
  NBXCriticalSectionLock hold(&lock_);
  const uint32_t taken = pending_;
  pending_ = 0;
  return taken;
}

SOCKET NBXFDRequest::getSocket() const {
  return type_ == NBXFDRequestType::SOCKET ? static_cast<SOCKET>(fd_) : INVALID_SOCKET;
}

HANDLE NBXFDRequest::getHandle() const {
  if (type_ != NBXFDRequestType::HANDLE) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(fd_.load());
}

uint32_t NBXFDRequest::getEvents() const { return inNotify_ ? savedMask_ : mask_; }

bool NBXFDRequest::isValid() const { return fd_ != kNone; }

void NBXFDRequest::handOver(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to) {
  if (registry_ == from) switchRegistry(from, to);
}

bool NBXFDRequest::belongsTo(const NBXFDAsyncRegistry* threadRegistry,
                             const NBXFDAsyncRegistry* handler) const {
  const NBXFDAsyncRegistry* registry = registry_;
  return registry == threadRegistry ||
         (registry == handler && registeringThread_ == GetCurrentThreadId());
}
