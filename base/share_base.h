// Intrusive reference counting: NBXShareBase carries the count, NBXSharePtr
// holds a reference.
//
// A new object has count 0 and belongs to its creator until the first
// NBXSharePtr takes it; the release that brings the count back to 0 deletes it.
//
//   NBXSharePtr<Animation> held(new Animation);  // count 1
//   NBXSharePtr<Animation> other = held;         // count 2
#ifndef BASE_SHARE_BASE_H
#define BASE_SHARE_BASE_H

#include "base/atomic.h"

#include <utility>

class NBXShareBase {
public:
  NBXShareBase() = default;
  // A copy is a new object: it starts uncounted.
  NBXShareBase(const NBXShareBase&) {}
  NBXShareBase& operator=(const NBXShareBase&) { return *this; }
  virtual ~NBXShareBase() = default;

  // Both accept null.
  static void addRef(NBXShareBase* object);
  static void release(NBXShareBase* object);

  int32_t getRefCount() const { return count_.get(); }

protected:
  // Deletes the object when its last reference goes.
  virtual void destroy();

private:
  NBXAtomic count_;
};

template <class T>
class NBXSharePtr {
public:
  NBXSharePtr(T* target = nullptr) : target_(target) { NBXShareBase::addRef(base()); }
  NBXSharePtr(const NBXSharePtr& other) : NBXSharePtr(other.target_) {}
  NBXSharePtr(NBXSharePtr&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
  ~NBXSharePtr() { NBXShareBase::release(base()); }

  NBXSharePtr& operator=(T* target) {
    if (target_ != target) {
      NBXShareBase::addRef(target);
      NBXShareBase::release(base());
      target_ = target;
    }
    return *this;
  }
  NBXSharePtr& operator=(const NBXSharePtr& other) { return *this = other.target_; }
  NBXSharePtr& operator=(NBXSharePtr&& other) noexcept {
    if (this != &other) {
      NBXShareBase::release(base());
      target_ = std::exchange(other.target_, nullptr);
    }
    return *this;
  }

  T* get() const { return target_; }
  T* operator->() const { return target_; }
  T& operator*() const { return *target_; }
  explicit operator bool() const { return target_ != nullptr; }

private:
  NBXShareBase* base() const { return target_; }

  T* target_;
};

#endif
