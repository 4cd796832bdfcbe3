// QVActivateAnimationOptionsObject: one set of animation start options as a
// reflected object, so that callers by name can create options
// ("QVActivateAnimationOptionsObject"), set them through its methods and
// hand them to the client's start methods, which copy them.
//
//   NBXObject* options = NBXClass::forName("QVActivateAnimationOptionsObject")->newInstance();
//   NBXAttributeString mode("STOP");
//   type->findMethod("setPlayModeFromString", 1, nullptr)->invoke(options, 1, args);
//
// It starts with the default options (QVActivateAnimationOptions). It is
// not persistent and cannot be cloned (NBXCloneNotImplementedException).
// Its methods: getPlayMode and setPlayMode (as a
// QVActivateAnimationOptionsPlayModeEnum), getPlayModeToString and
// setPlayModeFromString (the options' own names), the offset, skip and end
// in float seconds (get...ToFloat, set...FromFloat), getEnableFinish and
// setEnableFinish, getName and setName, setWatchID and setSpeed.
//
// Threads: no lock; used on the caller's thread.
#ifndef BINDINGS_ACTIVATE_ANIMATION_OPTIONS_OBJECT_H
#define BINDINGS_ACTIVATE_ANIMATION_OPTIONS_OBJECT_H

#include "client/animation/activate_animation_options.h"
#include "object/root/object.h"

class QVActivateAnimationOptionsObject : public NBXObject, public QVActivateAnimationOptions {
public:
  // The "QVActivateAnimationOptionsObject" descriptor.
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
};

#endif
