/*
 * Pins down what a plain object offers before any subclass adds to it: its default hash, text and
 * class descriptor, a clone that fails, a mutex of its own and handlers that run on destruction.
 * The handler tests pass a record's address through the integer argument and read it after the
 * delete.
 */
#include "object/reflection/class.h"
#include "object/root/object.h"
#include "system/sync/mutex.h"

#include <gtest/gtest.h>

#include <string>

// Stands outside the unnamed namespace below, so its qualified name is just the text the test
// expects after "class".
class ObjectTestShape : public NBXObject {};

namespace {

TEST(ObjectTest, PlainObjectDefaults) {
  NBXObject object;
  EXPECT_EQ(object.getHashValue(), 0);
  EXPECT_STREQ(object.toString().c_str(), "class NBXObject");
  ASSERT_EQ(object.getClass(), NBXObject::staticClass());
  EXPECT_STREQ(object.getClass()->getName().c_str(), "NBXObject");
  EXPECT_EQ(object.getClass()->getModifiers(), 1u);
  EXPECT_EQ(NBXClass::forName("NBXObject"), NBXObject::staticClass());
}

TEST(ObjectTest, TextNamesTheMostDerivedClass) {
  ObjectTestShape shape;
  const NBXObject& object = shape;
  EXPECT_STREQ(object.toString().c_str(), "class ObjectTestShape");
}

TEST(ObjectTest, CloneWithoutOverrideFails) {
  NBXObject object;
  try {
    // Should clone return after all, the delete frees the copy before the failure is reported.
    delete object.clone();
    FAIL() << "clone succeeded";
  } catch (const NBXCloneNotImplementedException& e) {
    EXPECT_STREQ(e.what(), "Clone not implemented");
  }
}

TEST(ObjectTest, MutexIsKeptAndNeverShared) {
  NBXObject object;
  NBXMutex* mutex = &object.getMutex();
  EXPECT_EQ(&object.getMutex(), mutex);

  NBXObject copy(object);
  EXPECT_NE(&copy.getMutex(), mutex);

  NBXObject assigned;
  NBXMutex* own = &assigned.getMutex();
  // Assignment must leave both mutexes where they are, since a thread may hold a pointer to either
  // one.
  assigned = object;
  EXPECT_EQ(&assigned.getMutex(), own);
  EXPECT_EQ(&object.getMutex(), mutex);
}

struct HandlerRecord {
  int calls = 0;
  bool locked = false;
};

// Gets the object as data and the record as an integer. A failed lock is caught here, because the
// handler runs during destruction; it then shows up as locked staying false.
void lockOnDestroy(void* data, uint64_t argument) {
  HandlerRecord* record = reinterpret_cast<HandlerRecord*>(argument);
  ++record->calls;
  try {
    NBXMutexLock lock(&static_cast<NBXObject*>(data)->getMutex());
    record->locked = true;
  } catch (const NBXException&) {
  }
}

TEST(ObjectTest, DestroyHandlersRunWhileTheMutexLives) {
  HandlerRecord record;
  NBXObject* object = new NBXObject;
  object->getMutex();
  object->addDestroyHandler(&lockOnDestroy, reinterpret_cast<uint64_t>(&record), object);
  delete object;
  EXPECT_EQ(record.calls, 1);
  EXPECT_TRUE(record.locked);
}

TEST(ObjectTest, CopyStartsWithoutDestroyHandlers) {
  HandlerRecord record;
  NBXObject* object = new NBXObject;
  object->addDestroyHandler(&lockOnDestroy, reinterpret_cast<uint64_t>(&record), object);
  // The copy dies at once, and a handler carried over from the original would already count one
  // call here.
  delete new NBXObject(*object);
  EXPECT_EQ(record.calls, 0);
  delete object;
  EXPECT_EQ(record.calls, 1);
}

}  // namespace
