/*
 * Forwards a reflected creation to the stored factory, count and arguments unchecked.
 */
#include "object/reflection/constructor_ex.h"

NBXObject* NBXConstructorEx::newInstance(int argumentCount, NBXObject** arguments) const {
  return factory_ ? factory_(argumentCount, arguments) : nullptr;
}
