/*
 * Tests the destroy notification of NBXDieBase and the NBXGuardedPtr that relies on it. Handlers
 * are registered on an object with a number and optional data; its death, or an explicit
 * notifyDestroy, calls them in registration order and uses them up. Journal records these calls so
 * that tests can compare order and arguments. A guarded pointer registers with its target and
 * turns null when the target dies, and it has to keep that registration correct through copies,
 * moves and its own destruction. One static lock, reached through getHandlerLock, protects the
 * handlers.
 */
#include "base/die_base.h"
#include "base/guarded_ptr.h"

#include "system/sync/critical_section.h"
#include "tests/support/memory_log.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Reached through a virtual base, as the object root reaches it.
struct Watched : virtual NBXDieBase {
  int value = 7;
};

// Records the calls of destroy handlers as "argument:object" items.
struct Journal {
  std::vector<std::string> calls;
  // Compared with the address a handler receives, so it must be the NBXDieBase part of the object;
  // under a virtual base that address differs from the object's own.
  void* dying = nullptr;

  static void record(void* object, uint64_t argument) {
    Journal* journal = current;
    journal->calls.push_back(std::to_string(argument) +
                             (object == journal->dying ? ":dying" : ":data"));
  }
  // Handlers receive no journal, so record finds it here. The fixture sets it before the test body
  // runs.
  static Journal* current;
};
Journal* Journal::current = nullptr;

class DieBaseTest : public testing::Test {
protected:
  DieBaseTest() { Journal::current = &journal; }
  Journal journal;
};

TEST_F(DieBaseTest, HandlersRunOnceInRegistrationOrder) {
  auto* target = new NBXDieBase;
  journal.dying = target;
  target->addDestroyHandler(&Journal::record, 1);
  target->addDestroyHandler(&Journal::record, 2);
  // Registering the same pair again is not merged: it gets a second call.
  target->addDestroyHandler(&Journal::record, 1);
  delete target;
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"1:dying", "2:dying", "1:dying"}));
}

TEST_F(DieBaseTest, DataIsHandedInsteadOfTheObject) {
  NBXDieBase target;
  int data = 0;
  journal.dying = &target;
  target.addDestroyHandler(&Journal::record, 5, &data);
  target.notifyDestroy();
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"5:data"}));
}

TEST_F(DieBaseTest, RemovalTakesTheFirstMatchOrAll) {
  struct Case {
    bool all;
    std::vector<std::string> left;
  } cases[] = {
      {false, {"2:dying", "1:dying"}},
      {true, {"2:dying"}},
  };
  for (const Case& c : cases) {
    journal.calls.clear();
    NBXDieBase target;
    journal.dying = &target;
    target.addDestroyHandler(&Journal::record, 1);
    target.addDestroyHandler(&Journal::record, 2);
    target.addDestroyHandler(&Journal::record, 1);
    // From the list 1, 2, 1 the first match leaves 2, 1, while removing all leaves only 2.
    target.removeDestroyHandler(&Journal::record, 1, c.all);
    target.notifyDestroy();
    EXPECT_EQ(journal.calls, c.left) << "all=" << c.all;
  }
}

TEST_F(DieBaseTest, RemovingAHandlerThatIsNotThereIsReported) {
  const std::string report = "ERROR |NBXDieBase::removeDestroyHandler failed, potentional corruption";
  MemoryLog log;
  NBXDieBase target;
  journal.dying = &target;
  target.removeDestroyHandler(&Journal::record, 1);
  target.addDestroyHandler(&Journal::record, 1);
  // The argument is part of the match: the function is registered, but with 1, so this call is
  // reported too.
  target.removeDestroyHandler(&Journal::record, 2, true);
  EXPECT_EQ(log.reports(), (std::vector<std::string>{report, report}));
  target.notifyDestroy();
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"1:dying"}));
}

TEST_F(DieBaseTest, HandlerAddedDuringNotificationIsNotCalled) {
  auto* target = new NBXDieBase;
  journal.dying = target;
  target->addDestroyHandler(
      [](void* object, uint64_t) {
        Journal::record(object, 1);
        // The handler gets the NBXDieBase address as a void pointer, so it must be cast back to
        // exactly that type.
        static_cast<NBXDieBase*>(object)->addDestroyHandler(&Journal::record, 2);
      },
      0);
  delete target;
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"1:dying"}));
}

TEST_F(DieBaseTest, ASecondNotificationFindsNothing) {
  NBXDieBase target;
  journal.dying = &target;
  target.addDestroyHandler(&Journal::record, 1);
  target.notifyDestroy();
  target.notifyDestroy();
  EXPECT_EQ(journal.calls.size(), 1u);
}

TEST_F(DieBaseTest, CopyStartsWithoutHandlers) {
  NBXDieBase original;
  journal.dying = &original;
  original.addDestroyHandler(&Journal::record, 1);
  {
    // Both copies die at the end of this block while the original lives. Had they taken over the
    // handler, it would have been recorded by then.
    NBXDieBase copy(original);
    NBXDieBase assigned;
    assigned = original;
  }
  EXPECT_TRUE(journal.calls.empty());
}

// While this thread holds the handler lock, a helper thread destroys an
// object; true when it got through within the wait.
bool destroyedWhileTheLockIsHeld(NBXDieBase* target) {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  bool finished;
  {
    NBXCriticalSectionLock hold(&NBXDieBase::getHandlerLock());
    HelperThread destroyer([&] {
      delete target;
      SetEvent(done);
    });
    finished = WaitForSingleObject(done, 500) == WAIT_OBJECT_0;
    // Locals die in reverse order, so destroyer goes before hold. Without this release the lock
    // would still be held at that point, and a delete waiting for it could not go on.
    hold.release();
  }
  CloseHandle(done);
  return finished;
}

TEST_F(DieBaseTest, OnlyObjectsWithHandlersTakeTheLockToDie) {
  EXPECT_TRUE(destroyedWhileTheLockIsHeld(new Watched));
  auto* watched = new Watched;
  journal.dying = static_cast<NBXDieBase*>(watched);
  watched->addDestroyHandler(&Journal::record, 1);
  // The delete was still blocked when the wait ended; the handler ran only after the release,
  // which is why its call is in the journal now.
  EXPECT_FALSE(destroyedWhileTheLockIsHeld(watched));
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"1:dying"}));
}

TEST(GuardedPtrTest, BecomesNullWhenTheTargetDies) {
  MemoryLog log;
  auto* target = new Watched;
  auto held = std::make_unique<NBXGuardedPtr<Watched>>(target);
  EXPECT_EQ((*held)->value, 7);
  delete target;
  EXPECT_FALSE(*held);
  EXPECT_EQ(held->get(), nullptr);
  EXPECT_THROW((*held)->value, NBXNullPointerException);
  EXPECT_THROW(**held, NBXNullPointerException);
  // The pointer outlives its target. Its destructor must not try to unregister from the dead
  // object, and the log shows that no failed removal was reported.
  held.reset();
  EXPECT_TRUE(log.reports().empty());
}

TEST(GuardedPtrTest, NeverSetThrowsOnDereference) {
  NBXGuardedPtr<Watched> held;
  EXPECT_THROW(held->value, NBXNullPointerException);
}

// Both pointers are registered on the same target, so the destructor of the inner one must remove
// exactly its own entry.
TEST(GuardedPtrTest, DestroyingOneLeavesTheOthersRegistered) {
  auto* target = new Watched;
  NBXGuardedPtr<Watched> kept(target);
  { NBXGuardedPtr<Watched> dropped(target); }
  delete target;
  EXPECT_FALSE(kept);
}

TEST(GuardedPtrTest, CopiesAndContainerMovesStayRegistered) {
  auto* target = new Watched;
  Watched other;
  NBXGuardedPtr<Watched> original(target);
  std::vector<NBXGuardedPtr<Watched>> held;
  // Forty insertions make the vector reallocate, and the erase then shifts the rest down by one.
  // An even index therefore holds a former odd entry, which pointed at the dead target and must be
  // null, while an odd index still points at other.
  for (int i = 0; i < 40; ++i) held.push_back(i % 2 ? original : NBXGuardedPtr<Watched>(&other));
  held.erase(held.begin());
  // Starts on another target, so the assignment has to switch the registration and not merely copy
  // the address.
  NBXGuardedPtr<Watched> assigned(&other);
  assigned = original;
  NBXGuardedPtr<Watched> moved(std::move(assigned));
  delete target;
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_EQ(held[i].get(), i % 2 ? &other : nullptr) << i;
  EXPECT_FALSE(original);
  EXPECT_FALSE(assigned);
  EXPECT_FALSE(moved);
}

// A guarded pointer in storage the test can inspect after it is destroyed.
struct InspectedPtr {
  alignas(NBXGuardedPtr<Watched>) unsigned char storage[sizeof(NBXGuardedPtr<Watched>)];
  NBXGuardedPtr<Watched>* pointer() { return reinterpret_cast<NBXGuardedPtr<Watched>*>(storage); }
  void destroyAndMark() {
    pointer()->~NBXGuardedPtr();
    // The pattern makes any later write into the destroyed pointer visible to untouched.
    std::memset(storage, 0xAB, sizeof storage);
  }
  bool untouched() const {
    for (unsigned char byte : storage)
      if (byte != 0xAB) return false;
    return true;
  }
};

TEST(GuardedPtrTest, PointerDestroyedByAnEarlierHandlerIsNotWrittenLater) {
  MemoryLog log;
  auto* target = new Watched;
  InspectedPtr inspected;
  // Must be registered before the guarded pointer is constructed, so that it runs first. The
  // pointer's own handler is then still due in the same round and has to be dropped, or it would
  // write null into the marked storage.
  target->addDestroyHandler(
      [](void* data, uint64_t) { static_cast<InspectedPtr*>(data)->destroyAndMark(); }, 0,
      &inspected);
  new (inspected.storage) NBXGuardedPtr<Watched>(target);
  delete target;
  EXPECT_TRUE(inspected.untouched());
  EXPECT_TRUE(log.reports().empty());
}

TEST(GuardedPtrTest, CopyMadeWhileTheTargetDiesIsNull) {
  struct Registry {
    std::vector<NBXGuardedPtr<Watched>> entries;
  } registry;
  auto* target = new Watched;
  target->addDestroyHandler(
      [](void* data, uint64_t) {
        auto& entries = static_cast<Registry*>(data)->entries;
        // The moved entries refer to a target that is already dying, and a handler added now would
        // not be called. They must become null at once, or they would keep the dead address.
        entries.erase(entries.begin());  // moves the later entries down
      },
      0, &registry);
  Watched other;
  // Filled after the erasing handler was added, so that handler runs before those of the entries.
  registry.entries = {NBXGuardedPtr<Watched>(&other), NBXGuardedPtr<Watched>(target),
                      NBXGuardedPtr<Watched>(target)};
  delete target;
  ASSERT_EQ(registry.entries.size(), 2u);
  EXPECT_FALSE(registry.entries[0]);
  EXPECT_FALSE(registry.entries[1]);
}

}  // namespace
