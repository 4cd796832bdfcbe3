// NBXClass: the run-time descriptor of a class, and the process-wide class
// registry that maps class names to descriptors.
//
// A descriptor lists a class's superclasses, constructors, methods and
// declared attributes; reflection creates objects and calls operations through
// it by name. NBXClass defines the operations and the lookups built on them;
// NBXClassEx holds the data. Every class counts as inheriting "NBXObject"
// without listing it.
//
//   NBXClass* type = NBXClass::forName("NBXAttributeInt32");
//   NBXObject* value = type ? type->newInstance() : nullptr;
//
// Threads: the registry and the descriptors take no lock. Every descriptor is
// built and registered during static initialisation on the loading thread
// (see NBXClassRegistration); afterwards they are only read, by any thread.
//
// Members in other files: class_registry.cpp (the registry: registerClass,
// forName, getClasses).
#ifndef OBJECT_REFLECTION_CLASS_H
#define OBJECT_REFLECTION_CLASS_H

#include "object/root/object.h"

#include <cstdint>
#include <vector>

class NBXClass;
class NBXConstructor;
class NBXDeclaredAttribute;
class NBXMethod;

// What creating objects of one registered class by its name takes, worked
// out once when the class is registered: its descriptor, the constructor
// without arguments that NBXClass::newInstance uses (its own or its nearest
// superclass's; null when there is none) and whether the class is
// persistent (NBXClass::isPersistent).
struct NBXClassCreation {
  NBXString name;
  NBXClass* type;
  NBXConstructor* constructor;
  bool persistent;
};

class NBXClass : public NBXObject {
public:
  const NBXClass* getClass() const override;
  // The "NBXClass" descriptor.
  static NBXClass* staticClass();

  virtual NBXString getName() const = 0;
  // The name as the descriptor holds it, without a copy; null for a
  // descriptor that only gives it through getName.
  virtual const NBXString* getStoredName() const { return nullptr; }
  virtual bool isPrimitive() const = 0;
  virtual int getSuperclassCount() const = 0;
  // index: 0 to getSuperclassCount() - 1; the same holds for the other
  // indexed getters.
  virtual NBXClass* getSuperclass(int index) const = 0;
  // True for this class, a superclass at any depth, and "NBXObject"; false
  // for null.
  virtual bool inheritsFrom(const NBXClass* other) const;
  virtual uint32_t getModifiers() const = 0;
  // True when a persistent stream may create instances of this class by its
  // name: this class or a superclass at any depth is a persistent root.
  bool isPersistent() const;

  virtual int getMethodCount() const = 0;
  virtual NBXMethod* getMethod(int index) const = 0;
  // The first own method with this name (case-sensitive) and argument count
  // whose argument types are the very descriptors in argumentTypes (any when
  // argumentTypes is null); else the first such method of the superclasses,
  // in order; else null.
  virtual NBXMethod* findMethod(const NBXString& name, int argumentCount,
                                NBXClass* const* argumentTypes) const;

  virtual int getConstructorCount() const = 0;
  virtual NBXConstructor* getConstructor(int index) const = 0;
  // As findMethod without the name: a class without a matching constructor
  // of its own creates instances of its nearest superclass that has one.
  virtual NBXConstructor* findConstructor(int argumentCount, NBXClass* const* argumentTypes) const;
  // A new object, owned by the caller, from the constructor without
  // arguments; null when there is none.
  virtual NBXObject* newInstance() const;

  // Appends the declared attributes, those of the superclasses first when
  // recursive.
  virtual void getDeclaredAttributes(std::vector<NBXDeclaredAttribute*>& list,
                                     bool recursive) const;
  // The own attribute of that name, else the first found in the
  // superclasses; else null.
  virtual NBXDeclaredAttribute* getDeclaredAttribute(const NBXString& name) const;

  // --- The registry ---
  // Enters the descriptor, which must be complete, under its name unless the
  // name is taken: the first registration of a name wins. Registering the
  // registered descriptor again takes in what was added to it since.
  static void registerClass(NBXClass* type);
  // The descriptor registered under exactly this name, or null; for the
  // empty name the global class "NBXGlobalClassEx", which is never
  // registered. Null for every name while nothing is registered.
  static NBXClass* forName(const NBXString& name);
  // As forName, for the length bytes of a name, with what creating its
  // objects takes: one hash lookup and no allocation, the way the streams
  // create every object they read.
  static const NBXClassCreation* findCreation(const char* name, uint32_t length);
  // A new array (free it with delete[]) of the registered descriptors that
  // inherit from base, or of all when base is null, its length stored in
  // count. Null, with count untouched, while nothing is registered.
  static NBXClass** getClasses(int* count, const NBXClass* base = nullptr);

  // Destroys every argument that is an NBXAttribute, the values a caller made
  // for a reflected call; other objects and null entries stay, and the
  // entries are left as they are.
  static void releaseArguments(int count, NBXObject** arguments);

  // Whether this very descriptor is a root of the persistent classes
  // ("NBXPersistent", and "NBXAttribute", which lists no superclass).
  virtual bool isPersistentRoot() const { return false; }
};

#endif
