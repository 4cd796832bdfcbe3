// NBXPtr: a shared owning pointer for objects without a count of their own.
//
// The count lives in a separate block, which every NBXPtr has, even a null
// one. Copies share the block; the last one releases it and, when the block
// owns its target, deletes the target as the type it was created with, so a
// pointer converted to a base without a virtual destructor still destroys the
// whole object.
//
//   NBXPtr<NBXObject> object(new NBXAttributeInt32(5));
//   NBXPtr<NBXPersistent> persistent = NBXPtr<NBXPersistent>::dynamicCast(object);
//
// One NBXPtr object is used by one thread at a time; copies may live on
// different threads.
#ifndef BASE_PTR_H
#define BASE_PTR_H

#include "base/atomic.h"
#include "base/exception.h"

#include <new>
#include <type_traits>

class NBXPtrBlock {
public:
  template <class T>
  static NBXPtrBlock* create(T* target, bool owns) {
    return new NBXPtrBlock(target, owns ? &deleteAs<T> : nullptr);
  }

  void addRef() { count_.increment(); }
  // Drops one share; the last one deletes the target (when owned) and the block.
  void release() {
    if (!count_.decrementAndTest()) return;
    if (deleter_ && target_) deleter_(target_);
    delete this;
  }
  int32_t getCount() const { return count_.get(); }
  bool owns() const { return deleter_ != nullptr; }

private:
  using Deleter = void (*)(void*);

  NBXPtrBlock(void* target, Deleter deleter) : count_(1), target_(target), deleter_(deleter) {}

  template <class T>
  static void deleteAs(void* target) {
    delete static_cast<T*>(target);
  }

  NBXAtomic count_;
  void* target_;      // as created, for the deleter
  Deleter deleter_;   // null when the target belongs to somebody else
};

template <class T>
class NBXPtr {
public:
  NBXPtr() : target_(nullptr), block_(NBXPtrBlock::create<T>(nullptr, true)) {}

  // Takes ownership of target; owns false leaves the target to its owner and
  // shares only the count.
  explicit NBXPtr(T* target, bool owns = true) : target_(target), block_(newBlock(target, owns)) {}

  NBXPtr(const NBXPtr& other) : target_(other.target_), block_(other.block_) { block_->addRef(); }

  // Only towards a base: a downcast must go through dynamicCast.
  template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  NBXPtr(const NBXPtr<U>& other) : NBXPtr(static_cast<T*>(other.target_), other.block_) {}

  ~NBXPtr() { block_->release(); }

  // The same block when source holds a U that is a T, else a null pointer.
  template <class U>
  static NBXPtr dynamicCast(const NBXPtr<U>& source) {
    return NBXPtr(dynamic_cast<T*>(source.target_), source.block_);
  }

  NBXPtr& operator=(const NBXPtr& other) {
    if (target_ != other.target_) {
      other.block_->addRef();
      block_->release();
      target_ = other.target_;
      block_ = other.block_;
    }
    return *this;
  }

  void reset(T* target) {
    if (target_ == target) return;
    NBXPtrBlock* block = newBlock(target, true);
    block_->release();
    target_ = target;
    block_ = block;
  }

  T* get() const { return target_; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return target_ != nullptr; }

  // How many pointers share this one's block.
  int32_t getShareCount() const { return block_->getCount(); }
  bool ownsTarget() const { return block_->owns(); }

private:
  template <class U>
  friend class NBXPtr;

  // Shares block when target is set, else starts a null pointer's own block.
  NBXPtr(T* target, NBXPtrBlock* block)
      : target_(target), block_(target ? block : NBXPtrBlock::create<T>(nullptr, true)) {
    if (target_) block_->addRef();
  }

  // Deletes an owned target when no block can be had, so nothing leaks.
  static NBXPtrBlock* newBlock(T* target, bool owns) {
    try {
      return NBXPtrBlock::create(target, owns);
    } catch (const std::bad_alloc&) {
      if (owns) delete target;
      throw;
    }
  }

  T* checked() const {
    if (!target_) throw NBXNullPointerException();
    return target_;
  }

  T* target_;
  NBXPtrBlock* block_;  // never null
};

#endif
