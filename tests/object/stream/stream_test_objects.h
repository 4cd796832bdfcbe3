// Persistent classes for the stream tests and the stream benchmark: a leaf
// with an int32 and a string, and a box that owns the objects it holds.
// Both count their live instances, so that tests see leaks and double
// deletes.
#ifndef TESTS_OBJECT_STREAM_STREAM_TEST_OBJECTS_H
#define TESTS_OBJECT_STREAM_STREAM_TEST_OBJECTS_H

#include "base/string.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/constructor_ex.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <vector>

class TestCounted {
public:
  TestCounted() { ++live; }
  TestCounted(const TestCounted&) { ++live; }
  ~TestCounted() { --live; }

  static inline int live = 0;
};

template <class T>
NBXObject* newTestObject(int, NBXObject**) {
  return new T;
}

// A descriptor under name, a subclass of "NBXPersistent" unless plain, with
// a constructor making a T.
template <class T>
NBXClass* defineTestClass(const char* name, bool plain = false) {
  NBXClassEx* type = NBXClassEx::createNamed(name, NBXModifiers::kClass);
  if (!plain) type->addSuperclass(NBXPersistent::staticClass());
  auto* constructor = new NBXConstructorEx;
  constructor->setFactory(&newTestObject<T>);
  type->addConstructor(constructor);
  return type;
}

class TestLeaf : public NBXPersistent, public TestCounted {
public:
  TestLeaf(int value = 0, const char* name = "") : value(value), name(name) {}

  static NBXClass* staticClass() {
    static NBXClass* const type = defineTestClass<TestLeaf>("TestLeaf");
    return type;
  }
  const NBXClass* getClass() const override { return staticClass(); }
  NBXObject* clone() const override { return new TestLeaf(*this); }

  void write(NBXPersistentOutputStream& out) const override {
    NBXPersistent::write(out);
    out << value << name;
  }
  void read(NBXPersistentInputStream& in) override {
    NBXPersistent::read(in);
    in >> value >> name;
  }

  int value;
  NBXString name;
};

class TestBox : public NBXPersistent, public TestCounted {
public:
  TestBox() = default;
  TestBox(const TestBox& other) : NBXDieBase(other), NBXPersistent(other), TestCounted(other) {
    for (const NBXPersistent* child : other.children)
      children.push_back(child ? static_cast<NBXPersistent*>(child->clone()) : nullptr);
  }
  ~TestBox() override {
    for (NBXPersistent* child : children) delete child;
  }

  static NBXClass* staticClass() {
    static NBXClass* const type = defineTestClass<TestBox>("TestBox");
    return type;
  }
  const NBXClass* getClass() const override { return staticClass(); }
  NBXObject* clone() const override { return new TestBox(*this); }

  void write(NBXPersistentOutputStream& out) const override {
    NBXPersistent::write(out);
    out.writeUInt32(static_cast<unsigned>(children.size()));
    for (const NBXPersistent* child : children) out.writeObject(child);
  }
  // Each child is owned as soon as it is read, so a failure later in the
  // body leaks nothing.
  void read(NBXPersistentInputStream& in) override {
    NBXPersistent::read(in);
    for (unsigned count = in.readUInt32(); count > 0; --count) children.push_back(in.readObject());
  }

  std::vector<NBXPersistent*> children;
};

// Reflected, creatable, not persistent.
class TestPlain : public NBXObject {
public:
  TestPlain() { ++constructed; }
  static NBXClass* staticClass() {
    static NBXClass* const type = defineTestClass<TestPlain>("TestPlain", true);
    return type;
  }
  const NBXClass* getClass() const override { return staticClass(); }

  static inline int constructed = 0;
};

inline const NBXClassRegistration registerTestLeaf(&TestLeaf::staticClass);
inline const NBXClassRegistration registerTestBox(&TestBox::staticClass);
inline const NBXClassRegistration registerTestPlain(&TestPlain::staticClass);

#endif
