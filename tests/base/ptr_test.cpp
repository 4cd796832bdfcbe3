/*
 * Exercises an atomic counter and two kinds of counting pointer. NBXPtr keeps its count apart from
 * the target, so even a null one has a count, and it may be told not to own what it points to.
 * NBXSharePtr uses the count inside the target, which derives from NBXShareBase. The targets add
 * one to an int of the test as they die, which shows when and how often a deletion ran.
 */
#include "base/ptr.h"
#include "base/share_base.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

// Records its own destruction.
struct Tracked {
  explicit Tracked(int* deaths) : deaths(deaths) {}
  virtual ~Tracked() { ++*deaths; }
  int* deaths;
};

struct Derived : Tracked {
  using Tracked::Tracked;
};

TEST(AtomicTest, Operations) {
  NBXAtomic counter(1);
  EXPECT_TRUE(counter.decrementAndTest());
  EXPECT_EQ(counter.get(), 0);
  counter.set(2);
  EXPECT_FALSE(counter.decrementAndTest());
  // Returns the value before the step, 1, and leaves 2, so the next increment gives 3.
  EXPECT_EQ(counter.getAndIncrement(), 1);
  EXPECT_EQ(counter.incrementAndGet(), 3);
  EXPECT_EQ(counter.decrementAndGet(), 2);
  EXPECT_EQ(counter.setAndGet(7), 7);
}

TEST(PtrTest, LastCopyDeletesTheTarget) {
  int deaths = 0;
  auto* first = new NBXPtr<Tracked>(new Tracked(&deaths));
  auto* second = new NBXPtr<Tracked>(*first);
  EXPECT_EQ(second->getShareCount(), 2);
  delete first;
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(second->getShareCount(), 1);
  delete second;
  EXPECT_EQ(deaths, 1);
}

TEST(PtrTest, NonOwningLeavesTheTarget) {
  int deaths = 0;
  // The target is on the stack, so a delete by either pointer would be undefined. The copy has to
  // take over the non-owning state as well.
  Tracked target(&deaths);
  {
    NBXPtr<Tracked> p(&target, false);
    NBXPtr<Tracked> copy(p);
    EXPECT_FALSE(copy.ownsTarget());
  }
  EXPECT_EQ(deaths, 0);
}

TEST(PtrTest, ResetWithTheHeldPointerChangesNothing) {
  int deaths = 0;
  Tracked* target = new Tracked(&deaths);
  NBXPtr<Tracked> p(target);
  NBXPtr<Tracked> copy(p);
  // A second count for the same target would end in two deletions, so the held pointer must be
  // recognized and the count stay at 2.
  p.reset(target);
  EXPECT_EQ(p.getShareCount(), 2);
  EXPECT_EQ(deaths, 0);
  p.reset(new Tracked(&deaths));
  EXPECT_EQ(p.getShareCount(), 1);
  EXPECT_EQ(copy.getShareCount(), 1);
}

TEST(PtrTest, NullPointersOwnABlock) {
  NBXPtr<Tracked> null;
  EXPECT_EQ(null.getShareCount(), 1);
  EXPECT_TRUE(null.ownsTarget());
  NBXPtr<Derived> derivedNull;
  NBXPtr<Tracked> converted(derivedNull);
  // Nulls of different types share nothing: each has its own count of 1.
  EXPECT_EQ(converted.getShareCount(), 1);
  EXPECT_EQ(derivedNull.getShareCount(), 1);
  EXPECT_THROW(null->deaths, NBXNullPointerException);
  EXPECT_THROW(*null, NBXNullPointerException);
}

// Converting towards a base is implicit; a downcast has only dynamicCast.
static_assert(std::is_convertible<NBXPtr<Derived>, NBXPtr<Tracked>>::value, "upcast");
static_assert(!std::is_convertible<NBXPtr<Tracked>, NBXPtr<Derived>>::value, "no downcast");

TEST(PtrTest, DynamicCast) {
  int deaths = 0;
  NBXPtr<Tracked> base(new Tracked(&deaths));
  NBXPtr<Derived> failed = NBXPtr<Derived>::dynamicCast(base);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.getShareCount(), 1);
  EXPECT_EQ(base.getShareCount(), 1);

  NBXPtr<Tracked> derived(new Derived(&deaths));
  NBXPtr<Derived> cast = NBXPtr<Derived>::dynamicCast(derived);
  ASSERT_TRUE(cast);
  EXPECT_EQ(derived.getShareCount(), 2);
}

// A second base without a virtual destructor: the object must still die whole.
struct Plain {
  int value = 0;
};
struct Whole : Plain, Tracked {
  using Tracked::Tracked;
};

TEST(PtrTest, DeletesAsTheCreatedType) {
  int deaths = 0;
  {
    NBXPtr<Whole> whole(new Whole(&deaths));
    // Plain has no virtual destructor, so deleting through a Plain* would be undefined. Once whole
    // is reassigned, plain is the last holder and must still destroy a Whole.
    NBXPtr<Plain> plain(whole);
    whole = NBXPtr<Whole>();
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(PtrTest, AssignmentSharesTheOtherBlock) {
  int deaths = 0;
  NBXPtr<Tracked> a(new Tracked(&deaths));
  NBXPtr<Tracked> b(new Tracked(&deaths));
  a = b;
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(b.getShareCount(), 2);
  a = a;
  EXPECT_EQ(a.getShareCount(), 2);
  std::vector<NBXPtr<Tracked>> many(3, b);
  many.emplace_back(b);
  // The variables a and b make 2, the three vector elements 5 and the added one 6. Copies made
  // while the vector grows must balance out.
  EXPECT_EQ(b.getShareCount(), 6);
}

struct Shared : NBXShareBase {
  explicit Shared(int* deaths) : deaths(deaths) {}
  ~Shared() override { ++*deaths; }
  int* deaths;
};

TEST(SharePtrTest, CountsReferences) {
  NBXShareBase::release(nullptr);
  int deaths = 0;
  Shared* object = new Shared(&deaths);
  EXPECT_EQ(object->getRefCount(), 0);
  {
    NBXSharePtr<Shared> held(object);
    EXPECT_EQ(object->getRefCount(), 1);
    // Dropping the old reference first would take the count from 1 to 0 and delete the object
    // about to be held.
    held = object;
    EXPECT_EQ(object->getRefCount(), 1);
    NBXSharePtr<Shared> copy(held);
    NBXSharePtr<Shared> moved(std::move(copy));
    EXPECT_EQ(object->getRefCount(), 2);
    copy = held;
    // The count is 3 before this move; copy gives up its own reference and takes that of moved,
    // which leaves 2.
    copy = std::move(moved);
    EXPECT_EQ(object->getRefCount(), 2);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(SharePtrTest, ReassignReleasesTheOldTarget) {
  int deaths = 0;
  NBXSharePtr<Shared> held(new Shared(&deaths));
  held = new Shared(&deaths);
  EXPECT_EQ(deaths, 1);
  held = nullptr;
  EXPECT_EQ(deaths, 2);
}

}  // namespace
