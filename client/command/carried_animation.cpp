/*
 * Forwards a command's stream calls to the animation it shares.
 */
#include "client/command/carried_animation.h"

#include "base/exception.h"

void QVCarriedAnimation::write(NBXPersistentOutputStream& out) const {
  if (!animation_) throw NBXNullPointerException();
  animation_->write(out);
}

void QVCarriedAnimation::read(NBXPersistentInputStream& in) {
  // Assigned before the read, so if that throws, the field already holds the new, partly read
  // animation.
  animation_ = new QVAnimation;
  animation_->read(in);
}
