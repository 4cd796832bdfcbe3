// QVCarriedAnimation: the client-built animation a command carries, as the
// command's field: a counted reference (QVAnimationRef), so the animation
// lives as long as the last command or caller that holds it, and the
// animation's stream form in place, for the command pattern's f.inPlace.
//
//   f.inPlace(self.animation_);   // the animation's items, no object item
//
// Copies share the animation: a command and its clones send the keyframes
// it holds when each is written.
//
// Threads: as the animation; the count is atomic.
#ifndef CLIENT_COMMAND_CARRIED_ANIMATION_H
#define CLIENT_COMMAND_CARRIED_ANIMATION_H

#include "client/animation/animation.h"

class QVCarriedAnimation {
public:
  QVCarriedAnimation() = default;
  // Adds a reference; none for null.
  explicit QVCarriedAnimation(QVAnimation* animation) : animation_(animation) {}

  QVAnimation* get() const { return animation_.get(); }

  // Throws NBXNullPointerException without a name when there is no
  // animation.
  void write(NBXPersistentOutputStream& out) const;
  // Reads into a new animation, which replaces the one held.
  void read(NBXPersistentInputStream& in);

private:
  QVAnimationRef animation_;
};

#endif
