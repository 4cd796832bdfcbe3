// NBXConstructorEx: the constructor descriptor a class definition builds:
// modifiers, argument types and the factory that creates the object.
//
//   NBXConstructorEx* constructor = new NBXConstructorEx;
//   constructor->setFactory(&createAnimation);
//   type->addConstructor(constructor);
//
// A factory checks the argument count first (NBXInvalidArgumentCountException)
// and returns the new object as its NBXObject part.
//
// Threads: see NBXConstructor.
#ifndef OBJECT_REFLECTION_CONSTRUCTOR_EX_H
#define OBJECT_REFLECTION_CONSTRUCTOR_EX_H

#include "object/reflection/constructor.h"
#include "object/reflection/modifiers.h"

#include <vector>

class NBXConstructorEx : public NBXConstructor {
public:
  using Factory = NBXObject* (*)(int argumentCount, NBXObject** arguments);

  uint32_t getModifiers() const override { return modifiers_; }
  int getArgumentCount() const override { return static_cast<int>(argumentTypes_.size()); }
  NBXClass* getArgumentType(int index) const override { return argumentTypes_[index]; }
  // The factory's result; null without a factory.
  NBXObject* newInstance(int argumentCount, NBXObject** arguments) const override {
    return factory_ ? factory_(argumentCount, arguments) : nullptr;
  }

  void setModifiers(uint32_t modifiers) { modifiers_ = modifiers; }
  // Appends.
  void addArgumentType(NBXClass* type) { argumentTypes_.push_back(type); }
  void setFactory(Factory factory) { factory_ = factory; }

private:
  uint32_t modifiers_ = NBXModifiers::kInitial;
  std::vector<NBXClass*> argumentTypes_;
  Factory factory_ = nullptr;
};

#endif
