/*
 * Gives the animation commands their readable text and registers their classes during static
 * initialisation. The two activation commands start from a shared text of target and options, then
 * append a name or a marker for a client-built animation. The others print only name and target,
 * so a stop time or an acceleration factor does not show.
 */
#include "client/command/animation_commands.h"

#include "object/reflection/class_registration.h"

#include <sstream>

NBXString QVActivateAnimationCommandBase::toString() const {
  // The options print themselves to a stream, so a string stream collects their text for format.
  std::ostringstream options;
  options_.print(options);
  return NBXString::format("Animate target=%s, opts=(%s)", target_.c_str(),
                           options.str().c_str());
}

NBXString QVActivateAnimationCommand::toString() const {
  // The qualified call picks the base text; an unqualified one would call this override again
  // without end.
  NBXString text = QVActivateAnimationCommandBase::toString();
  text.append(NBXString::format(", Name=%s", animationName_.c_str()));
  return text;
}

NBXString QVActivateClientAnimationCommand::toString() const {
  NBXString text = QVActivateAnimationCommandBase::toString();
  text.append(", Obj");
  return text;
}

NBXString QVStopAnimationCommand::toString() const {
  return NBXString::format("StopAnimation %s on %s", animationName_.c_str(), target_.c_str());
}

NBXString QVAccelerateAnimationCommand::toString() const {
  return NBXString::format("AccelerateAnimation %s on %s", animationName_.c_str(),
                           target_.c_str());
}

// The stored animation's contents are left out of the text.
NBXString QVStoreLocalAnimationCommand::toString() const {
  return NBXString::format("StoreLocalAnimation %s on %s", animationName_.c_str(),
                           target_.c_str());
}

NBXString QVRemoveLocalAnimationCommand::toString() const {
  return NBXString::format("RemoveLocalAnimation %s on %s", animationName_.c_str(),
                           target_.c_str());
}

// Each concrete command has its own registration object; the shared activation base has none here.
static const NBXClassRegistration registerActivateAnimation(
    &QVActivateAnimationCommand::staticClass);
static const NBXClassRegistration registerActivateClientAnimation(
    &QVActivateClientAnimationCommand::staticClass);
static const NBXClassRegistration registerStopAnimation(&QVStopAnimationCommand::staticClass);
static const NBXClassRegistration registerAccelerateAnimation(
    &QVAccelerateAnimationCommand::staticClass);
static const NBXClassRegistration registerStoreLocalAnimation(
    &QVStoreLocalAnimationCommand::staticClass);
static const NBXClassRegistration registerRemoveLocalAnimation(
    &QVRemoveLocalAnimationCommand::staticClass);
