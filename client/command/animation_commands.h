// The animation commands: start an animation stored in the scene by its
// name, or one built on the client (QVAnimation, whose keyframes travel in
// the command); stop and speed up a running animation; store a client-built
// animation in the scene under a name, and remove it again. Each follows
// the command pattern of client/command/command.h; its wire class name is
// its class name, and its target is the scene address the animation drives.
//
// Bodies after the object-body marker ("options" and "animation" are the
// in-place stream forms of client/animation/; the options' items depend on
// the server's version):
//   QVActivateAnimationCommand        target, options, animation name
//   QVActivateClientAnimationCommand  target, options, animation
//   QVStopAnimationCommand            animation name, target, time (int64)
//   QVAccelerateAnimationCommand      animation name, target, factor
//                                     (float), time (int64)
//   QVStoreLocalAnimationCommand      animation name, target, animation
//   QVRemoveLocalAnimationCommand     animation name, target
// Names and targets are string items (type 11).
//
// The two commands that carry an animation hold a counted reference to it
// (QVCarriedAnimation): writing one without an animation throws
// NBXNullPointerException after the items before it; reading one reads
// into a new animation.
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_ANIMATION_COMMANDS_H
#define CLIENT_COMMAND_ANIMATION_COMMANDS_H

#include "client/animation/activate_animation_options.h"
#include "client/command/carried_animation.h"
#include "client/command/command_fields.h"
#include "client/command/command_with_target.h"
#include "client/time.h"

// The target and the start options of the two start commands. Never sent
// by itself: it answers QVCommand's descriptor and the throwing clone.
class QVActivateAnimationCommandBase
    : public QVCommandBody<QVActivateAnimationCommandBase, QVCommandWithTarget> {
public:
  QVActivateAnimationCommandBase() = default;
  QVActivateAnimationCommandBase(const NBXString& target, const QVActivateAnimationOptions& options)
      : QVCommandBody(target), options_(options) {}

  const QVActivateAnimationOptions& getOptions() const { return options_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.target_);
    f.inPlace(self.options_);
  }
  // "Animate target=<target>, opts=(<options' text>)".
  NBXString toString() const override;

private:
  QVActivateAnimationOptions options_;
};

class QVActivateAnimationCommand
    : public QVCommandOf<QVActivateAnimationCommand, QVActivateAnimationCommandBase> {
public:
  static constexpr char kWireName[] = "QVActivateAnimationCommand";

  QVActivateAnimationCommand() = default;
  QVActivateAnimationCommand(const NBXString& animationName, const NBXString& target,
                             const QVActivateAnimationOptions& options)
      : QVCommandOf(target, options), animationName_(animationName) {}

  const NBXString& getAnimationName() const { return animationName_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    QVActivateAnimationCommandBase::fields(self, f);
    f.string(self.animationName_);
  }
  // The base's text, then ", Name=<animation name>".
  NBXString toString() const override;

private:
  NBXString animationName_;
};

class QVActivateClientAnimationCommand
    : public QVCommandOf<QVActivateClientAnimationCommand, QVActivateAnimationCommandBase> {
public:
  static constexpr char kWireName[] = "QVActivateClientAnimationCommand";

  QVActivateClientAnimationCommand() = default;
  // Adds a reference to the animation (none for null).
  QVActivateClientAnimationCommand(QVAnimation* animation, const NBXString& target,
                                   const QVActivateAnimationOptions& options)
      : QVCommandOf(target, options), animation_(animation) {}

  QVAnimation* getAnimation() const { return animation_.get(); }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    QVActivateAnimationCommandBase::fields(self, f);
    f.inPlace(self.animation_);
  }
  // The base's text, then ", Obj"; no keyframes.
  NBXString toString() const override;

private:
  QVCarriedAnimation animation_;
};

class QVStopAnimationCommand : public QVCommandOf<QVStopAnimationCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVStopAnimationCommand";

  QVStopAnimationCommand() = default;
  QVStopAnimationCommand(const NBXString& animationName, const NBXString& target,
                         QVTime time = QVTime())
      : QVCommandOf(target), animationName_(animationName), time_(time) {}

  const NBXString& getAnimationName() const { return animationName_; }
  QVTime getTime() const { return time_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.animationName_);
    f.string(self.target_);
    f.inPlace(self.time_);
  }
  // "StopAnimation <animation name> on <target>".
  NBXString toString() const override;

private:
  NBXString animationName_;
  QVTime time_;
};

class QVAccelerateAnimationCommand
    : public QVCommandOf<QVAccelerateAnimationCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVAccelerateAnimationCommand";

  QVAccelerateAnimationCommand() = default;
  QVAccelerateAnimationCommand(const NBXString& animationName, const NBXString& target,
                               float factor, QVTime time)
      : QVCommandOf(target), animationName_(animationName), factor_(factor), time_(time) {}

  const NBXString& getAnimationName() const { return animationName_; }
  float getFactor() const { return factor_; }
  QVTime getTime() const { return time_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.animationName_);
    f.string(self.target_);
    f.float32(self.factor_);
    f.inPlace(self.time_);
  }
  // "AccelerateAnimation <animation name> on <target>".
  NBXString toString() const override;

private:
  NBXString animationName_;
  float factor_ = 0.0f;
  QVTime time_;
};

class QVStoreLocalAnimationCommand
    : public QVCommandOf<QVStoreLocalAnimationCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVStoreLocalAnimationCommand";

  QVStoreLocalAnimationCommand() = default;
  // Adds a reference to the animation (none for null).
  QVStoreLocalAnimationCommand(const NBXString& animationName, const NBXString& target,
                               QVAnimation* animation)
      : QVCommandOf(target), animationName_(animationName), animation_(animation) {}

  const NBXString& getAnimationName() const { return animationName_; }
  QVAnimation* getAnimation() const { return animation_.get(); }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.animationName_);
    f.string(self.target_);
    f.inPlace(self.animation_);
  }
  // "StoreLocalAnimation <animation name> on <target>".
  NBXString toString() const override;

private:
  NBXString animationName_;
  QVCarriedAnimation animation_;
};

class QVRemoveLocalAnimationCommand
    : public QVCommandOf<QVRemoveLocalAnimationCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVRemoveLocalAnimationCommand";

  QVRemoveLocalAnimationCommand() = default;
  QVRemoveLocalAnimationCommand(const NBXString& animationName, const NBXString& target)
      : QVCommandOf(target), animationName_(animationName) {}

  const NBXString& getAnimationName() const { return animationName_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.animationName_);
    f.string(self.target_);
  }
  // "RemoveLocalAnimation <animation name> on <target>".
  NBXString toString() const override;

private:
  NBXString animationName_;
};

#endif
