// NBXClassRegistration: the static registrar of one reflected class. Each
// reflected class has one such object at namespace scope; constructing it
// builds the class's descriptor through its accessor and registers it, so
// every definition is in the registry before any other code of the module
// runs.
//
//   static const NBXClassRegistration registerClient(&QVClient::staticClass);
//
// Threads: runs during static initialisation, on the loading thread. The
// constructor lives in class_registry.cpp, beside the registry it fills.
#ifndef OBJECT_REFLECTION_CLASS_REGISTRATION_H
#define OBJECT_REFLECTION_CLASS_REGISTRATION_H

class NBXClass;

class NBXClassRegistration {
public:
  using Accessor = NBXClass* (*)();

  // Registers the accessor's result unless it is null.
  explicit NBXClassRegistration(Accessor accessor);
};

#endif
