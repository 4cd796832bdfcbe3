/*
 * Checks that runTimeClassName turns a type_info into a readable name with scope and template
 * arguments. ClassNameRoot needs its virtual destructor because typeid on a reference gives the
 * dynamic type only for polymorphic classes.
 */
#include "base/class_name.h"

#include <gtest/gtest.h>

struct ClassNameRoot {
  virtual ~ClassNameRoot() = default;
};

namespace naming {
struct Leaf : ClassNameRoot {};
template <class T>
struct Holder {};
}  // namespace naming

namespace {

TEST(ClassNameTest, DynamicClassWithItsScope) {
  naming::Leaf leaf;
  const ClassNameRoot& root = leaf;
  struct Case {
    const std::type_info& type;
    const char* name;
  } cases[] = {
      {typeid(root), "class naming::Leaf"},
      {typeid(ClassNameRoot), "class ClassNameRoot"},
      {typeid(naming::Holder<int>), "class naming::Holder<int>"},
  };
  for (const Case& c : cases) EXPECT_EQ(runTimeClassName(c.type), c.name);
}

}  // namespace
