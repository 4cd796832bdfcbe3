// NBXMethodEx: the method descriptor a class definition builds: name,
// modifiers, return and argument types, and the invoker that adapts the
// reflected call to one typed operation.
//
//   NBXMethodEx* method = new NBXMethodEx;
//   method->setName("setName");
//   method->addArgumentType(NBXAttributeString::staticClass());
//   method->setInvoker(&invokeSetName);
//
// An invoker checks the argument count first (NBXInvalidArgumentCountException),
// then each argument, then self, then calls the operation.
//
// Threads: see NBXMethod.
#ifndef OBJECT_REFLECTION_METHOD_EX_H
#define OBJECT_REFLECTION_METHOD_EX_H

#include "object/reflection/method.h"
#include "object/reflection/modifiers.h"

#include <vector>

class NBXMethodEx : public NBXMethod {
public:
  using Invoker = NBXObject* (*)(NBXObject* self, int argumentCount, NBXObject** arguments);

  NBXString getName() const override { return name_; }
  uint32_t getModifiers() const override { return modifiers_; }
  NBXClass* getReturnType() const override { return returnType_; }
  int getArgumentCount() const override { return static_cast<int>(argumentTypes_.size()); }
  NBXClass* getArgumentType(int index) const override { return argumentTypes_[index]; }
  // The invoker's result, the arguments handed on unchanged; null without
  // an invoker.
  NBXObject* invoke(NBXObject* self, int argumentCount, NBXObject** arguments) const override {
    return invoker_ ? invoker_(self, argumentCount, arguments) : nullptr;
  }

  void setName(const NBXString& name) { name_ = name; }
  void setModifiers(uint32_t modifiers) { modifiers_ = modifiers; }
  void setReturnType(NBXClass* returnType) { returnType_ = returnType; }
  // Appends.
  void addArgumentType(NBXClass* type) { argumentTypes_.push_back(type); }
  void setInvoker(Invoker invoker) { invoker_ = invoker; }

private:
  NBXString name_;
  uint32_t modifiers_ = NBXModifiers::kInitial;
  NBXClass* returnType_ = nullptr;
  std::vector<NBXClass*> argumentTypes_;
  Invoker invoker_ = nullptr;
};

#endif
