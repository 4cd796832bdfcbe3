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

namespace {

// Made on first use and never destroyed, so that objects created by static
// initialisers of any file, or destroyed after static destruction began,
// still find it.
NBXCriticalSection& handlerLock() {
  static NBXCriticalSection* lock = new NBXCriticalSection;
  return *lock;
}

}  // namespace

NBXDieBase::~NBXDieBase() {
  notifyDestroy();
  // Handlers registered on the dying object by its last handlers are not called.
  NBXCriticalSectionLock hold(&handlerLock());
  delete handlers_;
}

void NBXDieBase::addDestroyHandler(Callback callback, uint64_t argument, void* data) {
  NBXCriticalSectionLock hold(&handlerLock());
  if (!handlers_) handlers_ = new HandlerList;
  handlers_->entries.push_back({callback, argument, data});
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
  NBXCriticalSectionLock hold(&handlerLock());
  // Entries of a running notification are the older ones: they come first.
  bool removed = notifying_ && notifying_->remove(callback, argument, all);
  if ((all || !removed) && handlers_) removed = handlers_->remove(callback, argument, all) || removed;
  return removed;
}

void NBXDieBase::notifyDestroy() {
  NBXCriticalSection& lock = handlerLock();
  NBXCriticalSectionLock hold(&lock);
  if (!handlers_) return;
  HandlerList* list = handlers_;
  handlers_ = nullptr;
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
  NBXCriticalSectionLock hold(&handlerLock());
  return notifying_ != nullptr;
}
