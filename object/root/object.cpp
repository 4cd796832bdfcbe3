/*
 * Supplies the defaults that derived classes override, and manages the lazily created mutex that
 * each object owns alone.
 */
#include "object/root/object.h"

#include "base/class_name.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "system/sync/mutex.h"

#include <ostream>

NBXObject::NBXObject(const NBXObject& other) : NBXDieBase(other) {}

// Copies nothing, so the assigned object keeps its own mutex and handlers.
NBXObject& NBXObject::operator=(const NBXObject&) { return *this; }

NBXObject::~NBXObject() {
  notifyDestroy();
  delete mutex_;
}

NBXObject* NBXObject::clone() const { throw NBXCloneNotImplementedException(); }

const NBXClass* NBXObject::getClass() const { return staticClass(); }

int NBXObject::getHashValue() const { return 0; }

// typeid looks at the dynamic type, so a derived class gets its own name without an override.
NBXString NBXObject::toString() const { return runTimeClassName(typeid(*this)); }

NBXClass* NBXObject::staticClass() {
  static NBXClass* const descriptor =
      NBXClassEx::createNamed("NBXObject", NBXModifiers::kClass);
  return descriptor;
}

NBXMutex& NBXObject::getMutex() const {
  if (!mutex_) mutex_ = new NBXMutex();
  return *mutex_;
}

void NBXCloneNotImplementedException::print(std::ostream& out) const {
  out << "Clone not implemented";
}

static const NBXClassRegistration registerObject(&NBXObject::staticClass);
