// NBXDeclaredAttribute: the descriptor of a named value that reflection can
// get and set on an object of a class; the value travels as an NBXPtr to the
// attribute object that holds it. NBXDeclaredAttributeEx holds the data.
//
// Threads: get and set hold the target object's mutex around the access.
#ifndef OBJECT_REFLECTION_DECLARED_ATTRIBUTE_H
#define OBJECT_REFLECTION_DECLARED_ATTRIBUTE_H

#include "base/ptr.h"
#include "base/string.h"

#include <cstdint>

class NBXClass;
class NBXObject;

class NBXDeclaredAttribute {
public:
  virtual ~NBXDeclaredAttribute() = default;

  virtual NBXString getName() const = 0;
  virtual NBXClass* getType() const = 0;
  // Raises NBXAccessViolation, leaving the object unchanged, for a const
  // attribute.
  virtual void set(NBXObject* object, NBXPtr<NBXObject> value) const = 0;
  virtual NBXPtr<NBXObject> get(NBXObject* object) const = 0;
  virtual uint32_t getModifiers() const = 0;
};

#endif
