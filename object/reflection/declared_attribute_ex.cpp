#include "object/reflection/declared_attribute_ex.h"

#include "object/root/object.h"
#include "object/reflection/reflection_exception.h"
#include "system/sync/mutex.h"

void NBXDeclaredAttributeEx::set(NBXObject* object, NBXPtr<NBXObject> value) const {
  NBXMutexLock lock(&object->getMutex());
  if (NBXModifiers::isConst(modifiers_)) {
    throw NBXAccessViolation("Access violation: set const attribute");
  }
  if (setter_) setter_(object, value);
}

NBXPtr<NBXObject> NBXDeclaredAttributeEx::get(NBXObject* object) const {
  // A definition without a getter is a fault of the definition; calling
  // through the null pointer would end the process.
  if (!getter_) throw NBXNullPointerException("getter");
  NBXMutexLock lock(&object->getMutex());
  return getter_(object);
}
