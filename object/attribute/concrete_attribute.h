// NBXConcreteAttribute: the two members that every attribute class one can
// create has in the same form: clone gives a copy of the most derived class,
// and getClass gives that class's own descriptor (its staticClass). A class
// puts it between itself and its base:
//
//   class NBXAttributeVecNf
//       : public NBXConcreteAttribute<NBXAttributeVecNf, NBXMultiChannelAttribute> { ... };
//
// The value and vector templates do the same for the classes they serve.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_CONCRETE_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_CONCRETE_ATTRIBUTE_H

#include "object/attribute/attribute.h"

template <class Derived, class Base>
class NBXConcreteAttribute : public Base {
public:
  using Base::Base;

  NBXObject* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  const NBXClass* getClass() const override { return Derived::staticClass(); }
};

#endif
