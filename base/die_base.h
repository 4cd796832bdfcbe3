// NBXDieBase: base of every object that others refer to without owning it.
//
// Anybody may register a destroy handler on such an object; when it dies its
// handlers are called once each, in the order of registration, so that
// registries and guarded pointers can forget it. Classes that want their
// handlers called while their own parts are still whole call notifyDestroy
// from their own destructor. It is often a virtual base, so that a class
// reaching it along two paths has one handler list.
//
//   target->addDestroyHandler(&forgetListener, reinterpret_cast<uintptr_t>(registry));
//
// Threads: one process-wide lock guards the handler lists of all objects, so
// registration, removal and notification may run on different threads. The
// lock is never held while a handler runs, nor while anything is reported:
// a handler may register or remove handlers, log, or destroy other objects.
// An object that never had a handler dies without taking the lock: nothing
// may register on an object while it is being destroyed.
#ifndef BASE_DIE_BASE_H
#define BASE_DIE_BASE_H

#include <atomic>
#include <cstdint>

class NBXCriticalSection;

class NBXDieBase {
public:
  // object: the handler's data pointer when it has one, else the dying object.
  using Callback = void (*)(void* object, uint64_t argument);

  NBXDieBase() = default;
  // A copy is another object: it starts without handlers.
  NBXDieBase(const NBXDieBase&) {}
  NBXDieBase& operator=(const NBXDieBase&) { return *this; }
  virtual ~NBXDieBase();

  void addDestroyHandler(Callback callback, uint64_t argument, void* data = nullptr);
  // Removes the first entry with this callback and argument, or every such
  // entry. An entry still waiting in a running notification counts; finding
  // none is reported to the error log.
  void removeDestroyHandler(Callback callback, uint64_t argument, bool all = false);
  // Calls and removes every handler registered so far. Handlers registered
  // while it runs are not called by it.
  void notifyDestroy();
  // True while notifyDestroy works through this object's handlers.
  bool isNotifying() const;

  // The lock of every handler list; tests hold it to show which paths take
  // it. Nothing else takes it from outside.
  static NBXCriticalSection& getHandlerLock();

private:
  struct HandlerList;

  // True when an entry was removed.
  bool removeEntries(Callback callback, uint64_t argument, bool all);

  // Null until the first registration; changed under the lock only, read
  // without it by the destructor's test for handlers.
  std::atomic<HandlerList*> handlers_{nullptr};
  HandlerList* notifying_ = nullptr;  // the list a running notifyDestroy detached
};

#endif
