// How reflection compares and hashes names (classes, methods, declared
// attributes): byte for byte over the whole length, case-sensitive, with the
// string hash of every string-keyed table.
#ifndef OBJECT_REFLECTION_REFLECTION_NAME_H
#define OBJECT_REFLECTION_REFLECTION_NAME_H

#include "base/string.h"

#include <cstddef>
#include <cstring>

struct NBXReflectionName {
  // Unlike NBXString's operators, a NUL inside a name does not end it.
  static bool equals(const NBXString& first, const NBXString& second) {
    return first.length() == second.length() &&
           std::memcmp(first.c_str(), second.c_str(), first.length()) == 0;
  }

  struct Hash {
    std::size_t operator()(const NBXString& name) const { return name.getHashValue(); }
  };
  struct Equal {
    bool operator()(const NBXString& first, const NBXString& second) const {
      return equals(first, second);
    }
  };
};

#endif
