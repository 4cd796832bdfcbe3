// The failure of asking an animation channel without keyframes for its first
// or last keyframe, or an animation holding such a channel for its times.
//
// Exceptions are values: each thread has its own.
#ifndef CLIENT_ANIMATION_ANIMATION_EXCEPTION_H
#define CLIENT_ANIMATION_ANIMATION_EXCEPTION_H

#include "base/exception.h"

// "Empty animation channel"
class QVEmptyChannelException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

#endif
