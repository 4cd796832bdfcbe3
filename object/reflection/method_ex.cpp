/*
 * Forwards a reflected call to the stored invoker, self and arguments unchecked.
 */
#include "object/reflection/method_ex.h"

NBXObject* NBXMethodEx::invoke(NBXObject* self, int argumentCount, NBXObject** arguments) const {
  return invoker_ ? invoker_(self, argumentCount, arguments) : nullptr;
}
