// NBXUniqueBase: gives every object that derives from it a process-unique
// 32-bit id, the first being 1. Ids are drawn atomically, so objects made on
// different threads never share one; they are never reused.
#ifndef BASE_UNIQUE_BASE_H
#define BASE_UNIQUE_BASE_H

#include <cstdint>

class NBXUniqueBase {
public:
  NBXUniqueBase();
  // A copy is another object and gets an id of its own.
  NBXUniqueBase(const NBXUniqueBase&) : NBXUniqueBase() {}
  NBXUniqueBase& operator=(const NBXUniqueBase&) { return *this; }

  uint32_t getUniqueId() const { return id_; }

private:
  uint32_t id_;
};

#endif
