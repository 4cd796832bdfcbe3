// QVROAAttributeCache: the prefetch states of remote attributes, by object
// name and attribute name (byte order, with case). An entry is made on its
// first mention and kept: it is idle (consumed, or never asked), wanted
// (marked to be fetched with the next get), arrived with a value, or
// arrived without one.
//
//   cache.entry("::Preview", "width").state = QVROAAttributeCache::kWanted;
//   cache.forEachWanted([&](const NBXString& object, const NBXString& attribute) { ... });
//
// Threads: no lock; used by its manager's thread.
#ifndef CLIENT_ROA_ROA_ATTRIBUTE_CACHE_H
#define CLIENT_ROA_ROA_ATTRIBUTE_CACHE_H

#include "base/ptr.h"
#include "base/string.h"
#include "object/attribute/attribute.h"

#include <cstdint>
#include <cstring>
#include <map>

class QVROAAttributeCache {
public:
  enum State : int32_t { kIdle = 0, kWanted = 1, kArrived = 2, kArrivedEmpty = 3 };

  struct Entry {
    NBXPtr<NBXAttribute> value;
    int32_t state = kIdle;
  };

  // Made idle on first mention.
  Entry& entry(const NBXString& object, const NBXString& attribute) {
    return objects_[object][attribute];
  }

  // Calls visit (object, attribute, entry) for every wanted entry, in the
  // cache's order.
  template <class Visit>
  void forEachWanted(Visit&& visit) {
    for (auto& object : objects_) {
      for (auto& attribute : object.second) {
        if (attribute.second.state == kWanted)
          visit(object.first, attribute.first, attribute.second);
      }
    }
  }

private:
  struct ByteOrder {
    bool operator()(const NBXString& first, const NBXString& second) const {
      const int32_t common = first.length() < second.length() ? first.length() : second.length();
      const int order = std::memcmp(first.c_str(), second.c_str(), static_cast<size_t>(common));
      return order != 0 ? order < 0 : first.length() < second.length();
    }
  };

  std::map<NBXString, std::map<NBXString, Entry, ByteOrder>, ByteOrder> objects_;
};

#endif
