// NBXModifiers: the flag set every reflection descriptor (class, method,
// constructor, declared attribute) carries. Only the const bit acts; the
// other values are stored and reported.
#ifndef OBJECT_REFLECTION_MODIFIERS_H
#define OBJECT_REFLECTION_MODIFIERS_H

#include <cstdint>

struct NBXModifiers {
  // What a new descriptor has; also what constructors and methods keep.
  static constexpr uint32_t kInitial = 8;
  // Most class definitions.
  static constexpr uint32_t kClass = 1;
  // A declared attribute that refuses set.
  static constexpr uint32_t kConst = 32;
  // The callback methods of the listener classes.
  static constexpr uint32_t kCallback = 512;

  // bit: 0 to 9.
  static bool hasBit(uint32_t modifiers, int bit) { return ((modifiers >> bit) & 1) != 0; }
  static bool isConst(uint32_t modifiers) { return hasBit(modifiers, 5); }
};

#endif
