/*
 * Runs a class's accessor during construction and registers the descriptor it returns.
 */
#include "object/reflection/class_registration.h"

#include "object/reflection/class.h"

NBXClassRegistration::NBXClassRegistration(Accessor accessor) {
  if (NBXClass* type = accessor()) NBXClass::registerClass(type);
}
