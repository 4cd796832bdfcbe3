// NBXClassEx: the descriptor every class definition builds: the data behind
// NBXClass, filled once by the definition and then only read.
//
// A definition creates one, sets its name and modifiers, appends its
// superclasses (through their own accessors, so they are built first), one
// NBXConstructorEx per factory and one NBXMethodEx per method. The descriptor
// owns none of what it lists; all of it lives as long as the process.
//
//   NBXClassEx* type = new NBXClassEx;
//   type->setName("QVChannel");
//   type->setModifiers(NBXModifiers::kClass);
//   type->addMethod(method);
//
// Threads: see NBXClass.
#ifndef OBJECT_REFLECTION_CLASS_EX_H
#define OBJECT_REFLECTION_CLASS_EX_H

#include "object/reflection/class.h"
#include "object/reflection/modifiers.h"

class NBXClassEx : public NBXClass {
public:
  // A descriptor with a name and modifiers and nothing else, the definition
  // of the classes that reflection only names.
  static NBXClassEx* createNamed(const char* name, uint32_t modifiers);

  NBXString getName() const override { return name_; }
  const NBXString* getStoredName() const override { return &name_; }
  bool isPrimitive() const override { return primitive_; }
  int getSuperclassCount() const override { return static_cast<int>(superclasses_.size()); }
  NBXClass* getSuperclass(int index) const override { return superclasses_[index]; }
  uint32_t getModifiers() const override { return modifiers_; }
  bool isPersistentRoot() const override { return persistentRoot_; }
  int getMethodCount() const override { return static_cast<int>(methods_.size()); }
  NBXMethod* getMethod(int index) const override { return methods_[index]; }
  int getConstructorCount() const override { return static_cast<int>(constructors_.size()); }
  NBXConstructor* getConstructor(int index) const override { return constructors_[index]; }
  void getDeclaredAttributes(std::vector<NBXDeclaredAttribute*>& list,
                             bool recursive) const override;

  void setName(const NBXString& name) { name_ = name; }
  // Only the six primitive attribute classes are primitive.
  void setPrimitive(bool primitive) { primitive_ = primitive; }
  void setModifiers(uint32_t modifiers) { modifiers_ = modifiers; }
  // Only the definitions of the persistent root classes set it.
  void setPersistentRoot(bool root) { persistentRoot_ = root; }
  // Each appends.
  void addSuperclass(NBXClass* superclass) { superclasses_.push_back(superclass); }
  void addConstructor(NBXConstructor* constructor) { constructors_.push_back(constructor); }
  void addMethod(NBXMethod* method) { methods_.push_back(method); }
  void addDeclaredAttribute(NBXDeclaredAttribute* attribute) {
    declaredAttributes_.push_back(attribute);
  }

private:
  NBXString name_;
  bool primitive_ = false;
  uint32_t modifiers_ = NBXModifiers::kInitial;
  bool persistentRoot_ = false;
  std::vector<NBXClass*> superclasses_;
  std::vector<NBXConstructor*> constructors_;
  std::vector<NBXMethod*> methods_;
  std::vector<NBXDeclaredAttribute*> declaredAttributes_;
};

#endif
