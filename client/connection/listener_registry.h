// QVListenerRegistry: the client's list of listeners of one kind, held by
// guarded pointer (never owned), optionally keyed by a name (the zone of a
// zone listener). Entries are kept in key order - byte-wise, case-sensitive,
// the empty key first - and within one key in registration order.
//
//   QVListenerRegistry<QVServerMessageListener> listeners;
//   listeners.add(&ticker);
//   listeners.forEach([&](const NBXString&, QVServerMessageListener* listener) {
//     if (listener) listener->onMessage(text);
//   });
//
// A walk calls the entries present when it starts; a callback may remove
// itself or any other listener (a removed entry is not called afterwards)
// or add new ones (called from the next walk on). A listener destroyed
// without being removed is passed to the next walk as null, then its entry
// is reclaimed; add and remove reclaim such entries as well, so a remove
// never matches a dead entry.
//
// Threads: not locked; changed and walked by the thread that drives the
// client.
#ifndef CLIENT_CONNECTION_LISTENER_REGISTRY_H
#define CLIENT_CONNECTION_LISTENER_REGISTRY_H

#include "base/guarded_ptr.h"
#include "base/string.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

template <class Listener>
class QVListenerRegistry {
public:
  void add(Listener* listener, const NBXString& key = NBXString()) {
    reclaimDead();
    auto position = std::upper_bound(
        entries_.begin(), entries_.end(), key,
        [](const NBXString& k, const std::shared_ptr<Entry>& e) { return keyLess(k, e->key); });
    entries_.insert(position, std::make_shared<Entry>(key, listener));
  }

  // The first entry of the key holding the listener; true when there was one.
  bool remove(Listener* listener, const NBXString& key = NBXString()) {
    reclaimDead();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      Entry& entry = **it;
      if (entry.key == key && entry.listener.get() == listener && listener) {
        entry.removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Whether a live listener is registered (under the key).
  bool empty() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const std::shared_ptr<Entry>& e) { return bool(e->listener); });
  }
  bool hasKey(const NBXString& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
      return e->listener && e->key == key;
    });
  }

  // The keys of live entries, each once, in order.
  std::vector<NBXString> keys() const {
    std::vector<NBXString> found;
    for (const std::shared_ptr<Entry>& entry : entries_) {
      if (entry->listener && (found.empty() || found.back() != entry->key)) {
        found.push_back(entry->key);
      }
    }
    return found;
  }

  // visit(key, listener): listener is null for an entry whose listener was
  // destroyed. Whatever visit raises passes on, the walk ending there.
  template <class Visit>
  void forEach(Visit&& visit) {
    const std::vector<std::shared_ptr<Entry>> walk = entries_;
    for (const std::shared_ptr<Entry>& entry : walk) {
      if (!entry->removed) visit(static_cast<const NBXString&>(entry->key), entry->listener.get());
    }
    reclaimDead();
  }

private:
  struct Entry {
    Entry(const NBXString& k, Listener* l) : key(k), listener(l) {}
    NBXString key;
    NBXGuardedPtr<Listener> listener;
    bool removed = false;
  };

  static bool keyLess(const NBXString& a, const NBXString& b) {
    return std::string_view(a.c_str(), a.length()) < std::string_view(b.c_str(), b.length());
  }

  void reclaimDead() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::shared_ptr<Entry>& e) {
                                    if (e->listener) return false;
                                    e->removed = true;
                                    return true;
                                  }),
                   entries_.end());
  }

  std::vector<std::shared_ptr<Entry>> entries_;
};

#endif
