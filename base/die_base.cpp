#include "base/die_base.h"

#include "system/sync/critical_section.h"
#include "system/log/report.h"

#include <ostream>

#include <list>

struct NBXDieBase::HandlerList {
  struct Entry {
    Callback callback;
    uint64_t argument;
    void* data;
  };
  std::list<Entry> entries;

  // Removes the first match, or every match; true when one was removed.
  bool remove(Callback callback, uint64_t argument, bool all) {
    bool removed = false;
    for (auto entry = entries.begin(); entry != entries.end();) {
      if (entry->callback == callback && entry->argument == argument) {
        entry = entries.erase(entry);
        removed = true;
        if (!all) break;
      } else {
        ++entry;
      }
    }
    return removed;
  }
};

// Made on first use and never destroyed, so that objects created by static
// initialisers of any file, or destroyed after static destruction began,
// still find it.
NBXCriticalSection& NBXDieBase::getHandlerLock() {
  static NBXCriticalSection* lock = new NBXCriticalSection;
  return *lock;
}

NBXDieBase::~NBXDieBase() {
  notifyDestroy();
  // Handlers registered on the dying object by its last handlers are not called.
  if (!handlers_.load(std::memory_order_acquire)) return;
  NBXCriticalSectionLock hold(&getHandlerLock());
  delete handlers_.exchange(nullptr);
}

void NBXDieBase::addDestroyHandler(Callback callback, uint64_t argument, void* data) {
  NBXCriticalSectionLock hold(&getHandlerLock());
  HandlerList* list = handlers_.load(std::memory_order_relaxed);
  if (!list) {
    list = new HandlerList;
    handlers_.store(list, std::memory_order_release);
  }
  list->entries.push_back({callback, argument, data});
}

void NBXDieBase::removeDestroyHandler(Callback callback, uint64_t argument, bool all) {
  if (removeEntries(callback, argument, all)) return;
  // Reported after the lock is released: the error log destroys objects of
  // its own (with NBXDieBase parts) under its locks, so taking its locks
  // inside the handler lock could deadlock against another thread.
  NBXReportError()
      << "NBXDieBase::removeDestroyHandler failed, potentional corruption" << std::endl;
}

bool NBXDieBase::removeEntries(Callback callback, uint64_t argument, bool all) {
  NBXCriticalSectionLock hold(&getHandlerLock());
  // Entries of a running notification are the older ones: they come first.
  bool removed = notifying_ && notifying_->remove(callback, argument, all);
  HandlerList* list = handlers_.load(std::memory_order_relaxed);
  if ((all || !removed) && list) removed = list->remove(callback, argument, all) || removed;
  return removed;
}

void NBXDieBase::notifyDestroy() {
  // Without handlers there is nothing to call and no lock to take.
  if (!handlers_.load(std::memory_order_acquire)) return;
  NBXCriticalSection& lock = getHandlerLock();
  NBXCriticalSectionLock hold(&lock);
  HandlerList* list = handlers_.exchange(nullptr);
  if (!list) return;
  HandlerList* outer = notifying_;
  notifying_ = list;
  while (!list->entries.empty()) {
    HandlerList::Entry entry = list->entries.front();
    list->entries.pop_front();
    hold.release();
    entry.callback(entry.data ? entry.data : this, entry.argument);
    hold.reset(&lock);
  }
  notifying_ = outer;
  delete list;
}

bool NBXDieBase::isNotifying() const {
  NBXCriticalSectionLock hold(&getHandlerLock());
  return notifying_ != nullptr;
}
