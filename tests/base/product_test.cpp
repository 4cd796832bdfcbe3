#include "base/guarded_ptr.h"
#include "base/product.h"

#include <gtest/gtest.h>

namespace {

// What a destroy handler saw of the dying product.
struct Seen {
  uint32_t uniqueId = 0;
  uint32_t serial = 0;
  int calls = 0;
};

void recordProduct(void* object, uint64_t argument) {
  auto* seen = reinterpret_cast<Seen*>(static_cast<uintptr_t>(argument));
  auto* product = dynamic_cast<NBXProduct*>(static_cast<NBXDieBase*>(object));
  seen->uniqueId = product->getUniqueId();
  seen->serial = product->getSerial();
  ++seen->calls;
}

// Runs first in this program: nothing else took a serial before.
TEST(ProductTest, SerialsStartAtOne) {
  NBXProduct first;
  NBXProduct second;
  EXPECT_EQ(first.getSerial(), 1u);
  EXPECT_EQ(second.getSerial(), 2u);
  second.takeSerial();
  EXPECT_EQ(second.getSerial(), 3u);
  EXPECT_EQ(first.op2(), 1000);
}

TEST(ProductTest, LastReleaseRunsHandlersWhileThePartsAreWhole) {
  Seen seen;
  auto* product = new NBXProduct;
  const uint32_t id = product->getUniqueId();
  const uint32_t serial = product->getSerial();
  product->addDestroyHandler(&recordProduct, reinterpret_cast<uintptr_t>(&seen));
  {
    NBXSharePtr<NBXProduct> held(product);
    NBXSharePtr<NBXProduct> other(held);
  }
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.uniqueId, id);
  EXPECT_EQ(seen.serial, serial);
}

// The animation derives from a product and from the object root, which has a
// virtual NBXDieBase base too: one handler list serves both paths.
struct Root : virtual NBXDieBase {};
struct Animation : NBXProduct, Root {};

TEST(ProductTest, ProductAndRootShareOneDieBase) {
  auto* animation = new Animation;
  NBXGuardedPtr<Animation> held(animation);
  NBXGuardedPtr<Root> asRoot(animation);
  EXPECT_EQ(static_cast<NBXDieBase*>(static_cast<NBXProduct*>(animation)),
            static_cast<NBXDieBase*>(static_cast<Root*>(animation)));
  delete animation;
  EXPECT_FALSE(held);
  EXPECT_FALSE(asRoot);
}

}  // namespace
