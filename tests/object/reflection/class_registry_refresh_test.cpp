// A descriptor registered again after something was added to it: the
// registry works out anew what creating its objects takes, so the order of
// the registrars of a class and of its binding does not matter.
#include "object/reflection/class.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/constructor_ex.h"
#include "object/root/persistent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Extended : public NBXPersistent {
public:
  const NBXClass* getClass() const override { return NBXClass::forName("TestExtended"); }
};

NBXObject* createExtended(int, NBXObject**) { return new Extended; }

const NBXClassCreation* creationOf(const char* name) {
  return NBXClass::findCreation(name, static_cast<uint32_t>(std::char_traits<char>::length(name)));
}

}  // namespace

TEST(ClassRegistryRefresh, RegisteringAgainTakesInAnAddedConstructor) {
  NBXClassEx* type = NBXClassEx::createNamed("TestExtended", 1);
  type->addSuperclass(NBXPersistent::staticClass());
  NBXClass::registerClass(type);
  ASSERT_NE(creationOf("TestExtended"), nullptr);
  EXPECT_EQ(creationOf("TestExtended")->constructor, nullptr);

  auto* constructor = new NBXConstructorEx;
  constructor->setFactory(&createExtended);
  type->addConstructor(constructor);
  NBXClass::registerClass(type);
  const NBXClassCreation* creation = creationOf("TestExtended");
  EXPECT_EQ(creation->type, type);
  EXPECT_EQ(creation->constructor, constructor);
  EXPECT_TRUE(creation->persistent);

  // Another descriptor under a taken name still changes nothing.
  NBXClassEx* other = NBXClassEx::createNamed("TestExtended", 1);
  NBXClass::registerClass(other);
  EXPECT_EQ(NBXClass::forName("TestExtended"), type);
  EXPECT_EQ(creationOf("TestExtended")->constructor, constructor);
}
