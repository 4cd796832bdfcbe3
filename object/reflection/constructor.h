// NBXConstructor: the descriptor of one way to create objects of a class by
// reflection: its argument types and the factory behind it.
// NBXConstructorEx holds the data.
//
// Arguments are passed as an array of object pointers that the caller keeps
// owning; the new object belongs to the caller.
//
// Threads: a descriptor is only read after start-up; newInstance runs on the
// caller's thread.
#ifndef OBJECT_REFLECTION_CONSTRUCTOR_H
#define OBJECT_REFLECTION_CONSTRUCTOR_H

#include "object/root/object.h"

#include <cstdint>

class NBXConstructor : public NBXObject {
public:
  const NBXClass* getClass() const override;
  // The "NBXConstructor" descriptor.
  static NBXClass* staticClass();

  virtual uint32_t getModifiers() const = 0;
  virtual int getArgumentCount() const = 0;
  // index: 0 to getArgumentCount() - 1.
  virtual NBXClass* getArgumentType(int index) const = 0;
  // Passes on whatever the factory raises.
  virtual NBXObject* newInstance(int argumentCount, NBXObject** arguments) const = 0;
};

#endif
