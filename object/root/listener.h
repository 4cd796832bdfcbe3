// NBXListener: the base of the client's listener classes (connect,
// disconnect, error log, command callback, pick result, server message).
//
// A subclass normally overrides its callback. Without that, a listener can
// still be served by reflection: given a target object and a dispatch
// method, each callback becomes one reflected call of the method on the
// target, with the callback's name as the first argument:
//
//   listener.setTarget(dispatch, receiver);
//   listener.callTarget("onMessage", 1, arguments);
//   // = dispatch->invoke(receiver, 2, {NBXAttributeString("onMessage"), arguments[0]})
//
// Both pointers are watched: a target or method that is destroyed is simply
// forgotten (its field becomes null), and the listener removes its watch
// when it dies itself. No listener of this system is given a target; the
// forwarding exists for callers that work by reflection.
//
// Threads: no lock of its own; the watches take the process-wide
// destroy-handler lock. A listener must not be used by one thread while
// another destroys its target.
#ifndef OBJECT_ROOT_LISTENER_H
#define OBJECT_ROOT_LISTENER_H

#include "object/root/object.h"

class NBXMethod;

class NBXListener : public NBXObject {
public:
  NBXListener() = default;
  // A copy would hold pointers it does not watch.
  NBXListener(const NBXListener&) = delete;
  NBXListener& operator=(const NBXListener&) = delete;
  ~NBXListener() override;

  const NBXClass* getClass() const override;
  // The "NBXListener" descriptor (modifiers 8, no superclass).
  static NBXClass* staticClass();

  // Either may be null. Setting the value a field already holds does nothing.
  void setTarget(NBXMethod* dispatchMethod, NBXObject* target);
  NBXMethod* getDispatchMethod() const { return dispatchMethod_; }
  NBXObject* getTarget() const { return target_; }

  // Null at once, touching no argument, when no dispatch method is set.
  // Otherwise the method's result (owned by the caller); the target may be
  // null. The arguments stay the caller's; the invoker's failures pass on.
  NBXObject* callTarget(const char* callbackName, int argumentCount, NBXObject** arguments);

private:
  static void forgetDispatchMethod(void*, uint64_t field);
  static void forgetTarget(void*, uint64_t field);

  NBXMethod* dispatchMethod_ = nullptr;
  NBXObject* target_ = nullptr;
};

#endif
