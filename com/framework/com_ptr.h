// ComPtr: an owning interface pointer. Copies add a reference, destruction
// releases it; attach and detach move a reference in or out unchanged.
//
//   ComPtr<IDispatch> handler(dispatch);       // AddRef
//   ComPtr<IQVAnimation> anim;
//   if (SUCCEEDED(unknown->QueryInterface(IID_PPV_ARGS(anim.put())))) ...
//
// Threads: as a raw pointer; the object's own reference count is what is shared.
#ifndef COM_FRAMEWORK_COM_PTR_H
#define COM_FRAMEWORK_COM_PTR_H

#include <unknwn.h>

#include <utility>

template <class T>
class ComPtr {
public:
  ComPtr() = default;
  ComPtr(T* pointer) : pointer_(pointer) { addRef(); }
  ComPtr(const ComPtr& other) : pointer_(other.pointer_) { addRef(); }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ~ComPtr() { release(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }

  // Takes over a reference the caller already holds.
  static ComPtr attach(T* pointer) {
    ComPtr result;
    result.pointer_ = pointer;
    return result;
  }
  // Gives the reference to the caller.
  T* detach() { return std::exchange(pointer_, nullptr); }
  // Releases what is held and gives the slot to an out parameter.
  T** put() {
    release();
    return &pointer_;
  }

  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // The same object under interface U; null when it has none.
  template <class U>
  ComPtr<U> query() const {
    ComPtr<U> result;
    if (pointer_) pointer_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(result.put()));
    return result;
  }

private:
  void addRef() {
    if (pointer_) pointer_->AddRef();
  }
  void release() {
    if (T* old = std::exchange(pointer_, nullptr)) old->Release();
  }

  T* pointer_ = nullptr;
};

#endif
