// NBXCompletedObjects: the objects an input stream completed, in order, so
// that back-references (numbered from 1) find them. The first kInline
// entries live inside the list, so a payload of a few objects allocates
// nothing for it.
//
// Each entry knows where the entries completed inside its body begin (they
// die with it) and what a copy of it weighs: the bytes of its item and the
// weight of the copies its body made.
//
// One list belongs to one stream and so to one thread.
#ifndef OBJECT_STREAM_COMPLETED_OBJECTS_H
#define OBJECT_STREAM_COMPLETED_OBJECTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

class NBXPersistent;

class NBXCompletedObjects {
public:
  struct Entry {
    // Not owned; null once the object was refused.
    NBXPersistent* object;
    size_t firstNested;
    int64_t weight;
  };

  static constexpr size_t kInline = 32;

  size_t size() const { return size_; }
  Entry& operator[](size_t index) {
    return index < kInline ? inline_[index] : more_[index - kInline];
  }

  void push(const Entry& entry) {
    if (size_ < kInline) {
      inline_[size_] = entry;
    } else {
      more_.push_back(entry);
    }
    ++size_;
  }
  // Forgets the entries from count on.
  void cut(size_t count) {
    if (count >= size_) return;
    more_.resize(count > kInline ? count - kInline : 0);
    size_ = count;
  }

private:
  size_t size_ = 0;
  Entry inline_[kInline];
  std::vector<Entry> more_;
};

#endif
