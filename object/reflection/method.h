// NBXMethod: the descriptor of one reflected operation of a class: its
// name, argument types, return type and the call by which reflection
// invokes it. NBXMethodEx holds the data.
//
// Arguments are passed as an array of object pointers, in declared order,
// that the caller keeps owning; a result is a new object owned by the caller,
// an object the callee keeps (documented per method), or null.
//
//   NBXMethod* method = type->findMethod("getName", 0, nullptr);
//   NBXObject* name = method->invoke(client, 0, nullptr);
//
// Threads: a descriptor is only read after start-up; an invoke runs on the
// caller's thread and takes no lock of its own.
#ifndef OBJECT_REFLECTION_METHOD_H
#define OBJECT_REFLECTION_METHOD_H

#include "object/root/object.h"

#include <cstdint>

class NBXMethod : public NBXObject {
public:
  const NBXClass* getClass() const override;
  // The "NBXMethod" descriptor.
  static NBXClass* staticClass();

  // The name, the argument type names in parentheses joined by ", ", and
  // " returning " with the return type's name when there is one:
  // "toString() returning NBXAttributeString".
  NBXString toString() const override;

  virtual NBXString getName() const = 0;
  virtual uint32_t getModifiers() const = 0;
  // Null for a method without result.
  virtual NBXClass* getReturnType() const = 0;
  virtual int getArgumentCount() const = 0;
  // index: 0 to getArgumentCount() - 1.
  virtual NBXClass* getArgumentType(int index) const = 0;
  // Passes on whatever the call raises (NBXInvalidArgumentCountException,
  // NBXInvalidArgumentTypeException, the operation's own failures).
  virtual NBXObject* invoke(NBXObject* self, int argumentCount, NBXObject** arguments) const = 0;
};

#endif
