/*
 * Manages the channel list and derives the time range of the whole animation from the first and
 * last keyframes of its channels. Infinite extension is judged for one side at a time, and
 * getFiniteEndTime leaves the extending channels out.
 */
#include "client/animation/animation.h"

#include <algorithm>
#include <ostream>

// Called here because the channels are destroyed before the base destructors run.
QVAnimation::~QVAnimation() { notifyDestroy(); }

QVAnimationChannel& QVAnimation::createChannel() {
  channels_.emplace_back();
  return channels_.back();
}

QVAnimationChannel& QVAnimation::copyChannel(const QVAnimationChannel& channel) {
  channels_.push_back(channel);
  return channels_.back();
}

void QVAnimation::removeChannel(const NBXString& destination) {
  const auto match = std::find_if(
      channels_.begin(), channels_.end(),
      [&](const QVAnimationChannel& c) { return c.getDestination() == destination; });
  if (match != channels_.end()) channels_.erase(match);
}

QVTime QVAnimation::getStartTime() const {
  if (channels_.empty()) return QVTime();
  // Seeded from a real channel, not from 0: starts of 2 and 5 give 2.
  QVTime start = channels_.front().firstKeyframe().time;
  for (const QVAnimationChannel& channel : channels_)
    start = std::min(start, channel.firstKeyframe().time);
  return start;
}

QVTime QVAnimation::getEndTime() const {
  if (channels_.empty()) return QVTime();
  QVTime end = channels_.front().lastKeyframe().time;
  for (const QVAnimationChannel& channel : channels_)
    end = std::max(end, channel.lastKeyframe().time);
  return end;
}

QVTime QVAnimation::getFiniteEndTime(bool after) const {
  QVTime end;
  for (const QVAnimationChannel& channel : channels_) {
    const bool extends = after ? channel.extendsAfter() : channel.extendsBefore();
    // With ends of 3 (CONSTANT) and 8 (CYCLE) after the last keyframe, the result is 3. An
    // extending channel is not asked for its keyframe, so it may be empty; another empty one
    // throws.
    if (!extends) end = std::max(end, channel.lastKeyframe().time);
  }
  return end;
}

bool QVAnimation::extendsInfinitely(bool after) const {
  return std::any_of(channels_.begin(), channels_.end(), [after](const QVAnimationChannel& c) {
    return after ? c.extendsAfter() : c.extendsBefore();
  });
}

void QVAnimation::print(std::ostream& out) const {
  out << "Animation ";
  for (const QVAnimationChannel& channel : channels_) channel.print(out);
}
