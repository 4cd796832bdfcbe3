/*
 * Calls the accessor while being constructed and registers the descriptor it returns, skipping a
 * null.
 */
#include "object/class_registration.h"

#include "object/class.h"

NBXClassRegistration::NBXClassRegistration(Accessor accessor) {
  if (NBXClass* type = accessor()) NBXClass::registerClass(type);
}
