/*
 * Checks how a listener passes a callback on to a dispatch method: the callback's name goes first,
 * the caller's arguments follow, and the target becomes self. The fixture clears one file-wide
 * record and installs an invoker that fills it, so a test calls the listener and then reads the
 * record. The later tests destroy the target, the method or the listener while the others live on,
 * and check that no stale pointer is kept or written through.
 */
#include "object/root/listener.h"

#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class.h"
#include "object/reflection/method_ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the dispatch method saw at its last call.
struct DispatchRecord {
  int calls = 0;
  NBXObject* self = nullptr;
  int argumentCount = 0;
  std::string name;
  std::vector<NBXObject*> arguments;
};
DispatchRecord record;
// Tests compare only its address, which shows that the invoker's own return value comes back
// through the listener; the number 7 is not looked at.
NBXAttributeInt32 dispatchResult(7);

// Reads arguments[0] without looking at the count, so the name must always be there. With
// argumentCount 2 the copied range runs from arguments + 1 to arguments + 2, one pointer; with 1
// it is empty.
NBXObject* recordDispatch(NBXObject* self, int argumentCount, NBXObject** arguments) {
  ++record.calls;
  record.self = self;
  record.argumentCount = argumentCount;
  auto* name = dynamic_cast<NBXAttributeString*>(arguments[0]);
  record.name = name && name->isDefined() ? name->getValue().c_str() : "(not a defined string)";
  record.arguments.assign(arguments + 1, arguments + argumentCount);
  return &dispatchResult;
}

class ListenerTest : public ::testing::Test {
protected:
  ListenerTest() {
    // The record outlives each fixture, so without this reset the calls of one test would be
    // counted in the next.
    record = DispatchRecord();
    method_->setName("dispatch");
    method_->setInvoker(&recordDispatch);
  }
  // Deleting null does nothing, so a test that destroys the method itself must set method_ to
  // null, or it would be deleted twice.
  ~ListenerTest() override { delete method_; }

  NBXMethodEx* method_ = new NBXMethodEx;
};

TEST_F(ListenerTest, WithoutDispatchMethodNothingIsCalledNorRead) {
  NBXListener listener;
  // The count promises one argument but the array is null, so the listener has to return before it
  // copies any arguments.
  EXPECT_EQ(listener.callTarget("onMessage", 1, nullptr), nullptr);
  EXPECT_EQ(record.calls, 0);
  EXPECT_EQ(std::string(listener.getClass()->getName().c_str()), "NBXListener");
}

TEST_F(ListenerTest, ForwardsTheCallbackNameFirst) {
  NBXListener listener;
  NBXAttributeInt32 target(1), argument(42);
  NBXObject* arguments[] = {&argument};
  listener.setTarget(method_, &target);
  EXPECT_EQ(listener.callTarget("onServerConnect", 1, arguments), &dispatchResult);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.self, &target);
  EXPECT_EQ(record.argumentCount, 2);
  EXPECT_EQ(record.name, "onServerConnect");
  EXPECT_EQ(record.arguments, std::vector<NBXObject*>{&argument});
}

TEST_F(ListenerTest, NoTargetMeansANullSelf) {
  NBXListener listener;
  listener.setTarget(method_, nullptr);
  listener.callTarget("onMessage", 0, nullptr);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.self, nullptr);
  EXPECT_EQ(record.argumentCount, 1);
}

TEST_F(ListenerTest, DestroyedTargetIsForgotten) {
  NBXListener listener;
  auto* target = new NBXAttributeInt32(1);
  listener.setTarget(method_, target);
  // Twice the same: still one watch, which the one destruction removes.
  listener.setTarget(method_, target);
  delete target;
  EXPECT_EQ(listener.getTarget(), nullptr);
  EXPECT_EQ(listener.getDispatchMethod(), method_);
  // The method is still set, so the call goes through and reports a null self instead of the dead
  // target.
  listener.callTarget("onMessage", 0, nullptr);
  EXPECT_EQ(record.self, nullptr);
}

TEST_F(ListenerTest, DestroyedDispatchMethodIsForgotten) {
  NBXListener listener;
  NBXAttributeInt32 target(1);
  listener.setTarget(method_, &target);
  delete method_;
  method_ = nullptr;
  EXPECT_EQ(listener.getDispatchMethod(), nullptr);
  EXPECT_EQ(listener.getTarget(), &target);
  EXPECT_EQ(listener.callTarget("onMessage", 0, nullptr), nullptr);
  EXPECT_EQ(record.calls, 0);
}

TEST_F(ListenerTest, ReplacedTargetIsNoLongerWatched) {
  NBXListener listener;
  auto* first = new NBXAttributeInt32(1);
  NBXAttributeInt32 second(2);
  listener.setTarget(method_, first);
  listener.setTarget(method_, &second);
  // Were the first target still watched, its destruction would clear the target that has since
  // taken its place.
  delete first;
  EXPECT_EQ(listener.getTarget(), &second);
}

TEST_F(ListenerTest, DestroyedListenerLeavesNoWatchBehind) {
  auto* target = new NBXAttributeInt32(1);
  {
    // The listener's storage is reused so that a stale watch would write
    // into live memory the test can see.
    alignas(NBXListener) unsigned char storage[sizeof(NBXListener)];
    auto* listener = new (storage) NBXListener;
    listener->setTarget(method_, target);
    // Ends the listener's life without freeing the array it was built in, so the bytes can be
    // overwritten and inspected afterwards.
    listener->~NBXListener();
    for (unsigned char& byte : storage) byte = 0xAB;
    delete target;
    for (unsigned char byte : storage) EXPECT_EQ(byte, 0xAB);
  }
}

TEST_F(ListenerTest, InvokerFailurePassesOn) {
  // Captures nothing, so it converts to the plain function pointer that setInvoker also takes for
  // recordDispatch. The return type is spelled out because a body that only throws would be
  // deduced as void.
  method_->setInvoker([](NBXObject*, int, NBXObject**) -> NBXObject* {
    throw NBXIllegalStateException("dispatch failed");
  });
  NBXListener listener;
  listener.setTarget(method_, nullptr);
  EXPECT_THROW(listener.callTarget("onMessage", 0, nullptr), NBXIllegalStateException);
}

}  // namespace
