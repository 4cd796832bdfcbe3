/*
 * Checks the mutex and its scope lock: the texts of its exceptions, repeated locking by the owner,
 * takeover from a thread that ended, and sharing by system name. As a thread may lock its own
 * mutex again, holding others out is tested with a contender on another thread.
 */
#include "system/sync/mutex.h"

#include "tests/support/memory_log.h"
#include "tests/support/lock_contender.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Contender = LockContender<NBXMutexLock, NBXMutex>;

TEST(MutexTest, ExceptionTexts) {
  struct Case {
    // Held through the base class, so one table can carry the different exception types and what()
    // still answers for the real one.
    std::shared_ptr<NBXException> exception;
    const char* text;
  } cases[] = {
      {std::make_shared<NBXMutexException>("x", "m"), "Mutex 'm': x"},
      {std::make_shared<NBXMutexException>("x", ""), "Mutex: x"},
      {std::make_shared<NBXMutexBusyException>("m"), "Mutex 'm': Busy"},
      {std::make_shared<NBXMutexDeadLockException>("m"), "Mutex 'm': Dead lock"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.exception->what(), c.text);
}

TEST(MutexTest, NullLockDoesNothing) {
  NBXMutexLock hold(nullptr);
  hold.relock();
}

TEST(MutexTest, ReentrantForTheOwnerAndHoldsOthersOut) {
  NBXMutex mutex("m");
  EXPECT_EQ(mutex.getName(), "m");
  auto outer = std::make_unique<NBXMutexLock>(&mutex);
  { NBXMutexLock inner(&mutex); }
  Contender contender(&mutex);
  EXPECT_FALSE(contender.enteredWithin(100));
  outer.reset();
  EXPECT_TRUE(contender.enteredWithin(5000));
}

TEST(MutexTest, AbandonedMutexIsTakenOverWithAWarning) {
  MemoryLog log;
  NBXMutex mutex("m");
  // The thread ends while it owns the mutex. Windows then marks the mutex as abandoned and gives
  // it to the next waiter with a special result.
  HelperThread([&] { mutex.lock(); }).join();
  mutex.lock();
  EXPECT_EQ(log.reports(), (std::vector<std::string>{"WARNING |Mutex m was abandoned!"}));
  // The takeover is full ownership: others stay out until unlock().
  Contender contender(&mutex);
  EXPECT_FALSE(contender.enteredWithin(100));
  mutex.unlock();
  EXPECT_TRUE(contender.enteredWithin(5000));
}

TEST(MutexTest, SystemNameIsGivenOnlyWhenAsked) {
  // The process id keeps test programs that run at the same time from sharing one system mutex.
  const NBXString name = NBXString::format("nbx-mutex-test-%lu", GetCurrentProcessId());
  NBXMutex first(name, true);
  NBXMutex second(name, true);
  // Without the flag the name serves for messages only, so this mutex stays free while the first
  // one is held.
  NBXMutex messagesOnly(name);
  NBXMutexLock hold(&first);
  Contender onSecond(&second);
  Contender onMessagesOnly(&messagesOnly);
  EXPECT_TRUE(onMessagesOnly.enteredWithin(5000));
  EXPECT_FALSE(onSecond.enteredWithin(100));
  first.unlock();
  EXPECT_TRUE(onSecond.enteredWithin(5000));
  first.lock();  // for the scope lock's unlock
}

}  // namespace
