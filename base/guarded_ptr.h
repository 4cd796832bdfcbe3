// NBXGuardedPtr: a pointer to an object with an NBXDieBase part that becomes
// null by itself when the object dies, so that a registry never calls an
// object that no longer exists.
//
//   NBXGuardedPtr<Listener> held(listener);
//   delete listener;        // held is null now
//   held->onEvent();        // throws NBXNullPointerException
//
// The pointer registers a destroy handler with its own address on the target,
// so copies register themselves anew: guarded pointers may be copied, moved
// (moves copy) and kept in any container. The pointer object itself is not
// locked; a target dying on one thread while the pointer is read on another
// is the caller's concern.
#ifndef BASE_GUARDED_PTR_H
#define BASE_GUARDED_PTR_H

#include "base/die_base.h"
#include "base/exception.h"

#include <cstdint>

template <class T>
class NBXGuardedPtr {
public:
  NBXGuardedPtr(T* target = nullptr) { attach(target, target); }
  NBXGuardedPtr(const NBXGuardedPtr& other) { attach(other.target_, other.die_); }
  ~NBXGuardedPtr() { detach(); }

  NBXGuardedPtr& operator=(const NBXGuardedPtr& other) {
    if (this != &other) reset(other.target_, other.die_);
    return *this;
  }
  NBXGuardedPtr& operator=(T* target) {
    reset(target, target);
    return *this;
  }

  T* get() const { return target_; }
  explicit operator bool() const { return target_ != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }

  // The destroy handler: argument is the address of the guarded pointer.
  static void clearOnDestroy(void*, uint64_t argument) {
    auto* pointer = reinterpret_cast<NBXGuardedPtr*>(static_cast<uintptr_t>(argument));
    pointer->target_ = nullptr;
    pointer->die_ = nullptr;
  }

private:
  uint64_t address() const { return reinterpret_cast<uintptr_t>(this); }

  T* checked() const {
    if (!target_) throw NBXNullPointerException();
    return target_;
  }

  // die is the target's NBXDieBase part. It is kept rather than converted
  // again later, because reaching a virtual base needs the complete object,
  // and the target may be half destroyed when this pointer lets go of it.
  // A target whose handlers are already being called is as good as dead.
  void attach(T* target, NBXDieBase* die) {
    target_ = nullptr;
    die_ = nullptr;
    if (!die || die->isNotifying()) return;
    die->addDestroyHandler(&clearOnDestroy, address());
    target_ = target;
    die_ = die;
  }

  void detach() {
    if (die_) die_->removeDestroyHandler(&clearOnDestroy, address(), true);
  }

  void reset(T* target, NBXDieBase* die) {
    detach();
    attach(target, die);
  }

  T* target_;
  NBXDieBase* die_;
};

#endif
