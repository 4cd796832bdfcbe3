// NBXDeclaredAttributeEx: the declared-attribute descriptor a definition
// builds: modifiers, name, type and the setter and getter functions.
// NBXModifiers::kConst makes it refuse set.
//
// Threads: see NBXDeclaredAttribute.
#ifndef OBJECT_REFLECTION_DECLARED_ATTRIBUTE_EX_H
#define OBJECT_REFLECTION_DECLARED_ATTRIBUTE_EX_H

#include "object/reflection/declared_attribute.h"
#include "object/reflection/modifiers.h"

class NBXDeclaredAttributeEx : public NBXDeclaredAttribute {
public:
  using Setter = void (*)(NBXObject* object, NBXPtr<NBXObject> value);
  using Getter = NBXPtr<NBXObject> (*)(NBXObject* object);

  NBXString getName() const override { return name_; }
  NBXClass* getType() const override { return type_; }
  // Without a setter nothing is set.
  void set(NBXObject* object, NBXPtr<NBXObject> value) const override;
  // Without a getter, NBXNullPointerException.
  NBXPtr<NBXObject> get(NBXObject* object) const override;
  uint32_t getModifiers() const override { return modifiers_; }

  void setModifiers(uint32_t modifiers) { modifiers_ = modifiers; }
  void setName(const NBXString& name) { name_ = name; }
  void setType(NBXClass* type) { type_ = type; }
  void setSetter(Setter setter) { setter_ = setter; }
  void setGetter(Getter getter) { getter_ = getter; }

private:
  uint32_t modifiers_ = NBXModifiers::kInitial;
  NBXString name_;
  NBXClass* type_ = nullptr;
  Setter setter_ = nullptr;
  Getter getter_ = nullptr;
};

#endif
