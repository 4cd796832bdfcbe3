// QVAnimation: a keyframe animation built on the client and sent inside the
// start and store commands, instead of naming an animation stored in the
// scene. It is a list of channels, each animating one value.
//
// Lifetime: an animation is shared through its reference count. It starts
// at count 0; every command that carries it holds a reference, and the
// release that brings the count back to 0 destroys it. A caller that keeps
// using an animation after handing it to a command holds its own reference,
// a QVAnimationRef, for as long as it does:
//
//   QVAnimationRef animation(new QVAnimation);           // count 1
//   QVAnimationChannel& channel = animation->createChannel();
//   channel.setDestination("Title:position.x");
//   builder.activateAnimationObj(animation.get(), "Title", options);
//   channel.addKeyframe(...);                             // still alive
//
// Channels keep their place in memory while they are in the list: a
// reference from createChannel or copyChannel stays valid until removeChannel
// removes that channel or the animation dies.
//
// Stream form (written in place inside the commands): an empty string item,
// the channel count as an int32 item, then each channel in its own form
// (client/animation/animation_channel.h).
//
// Threads: no lock; the count is atomic, everything else is used on the
// caller's thread.
//
// Members in other files: animation_stream.cpp (the stream form),
// animation_classes.cpp (the reflection descriptors of the animation and its
// channels).
#ifndef CLIENT_ANIMATION_ANIMATION_H
#define CLIENT_ANIMATION_ANIMATION_H

#include "base/product.h"
#include "base/share_base.h"
#include "client/animation/animation_channel.h"
#include "object/root/object.h"

#include <cstdint>
#include <iosfwd>
#include <list>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

class QVAnimation : public NBXProduct, public NBXObject {
public:
  using Channels = std::list<QVAnimationChannel>;

  QVAnimation() = default;
  QVAnimation(const QVAnimation&) = delete;
  QVAnimation& operator=(const QVAnimation&) = delete;
  // Runs the destroy handlers while the channels are still there.
  ~QVAnimation() override;

  // The "QVAnimation" descriptor.
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  // Both append and return the stored channel.
  QVAnimationChannel& createChannel();
  QVAnimationChannel& copyChannel(const QVAnimationChannel& channel);
  // Removes the first channel whose destination is exactly this text;
  // nothing when none is.
  void removeChannel(const NBXString& destination);
  const Channels& getChannels() const { return channels_; }
  Channels& getChannels() { return channels_; }
  int32_t getChannelCount() const { return static_cast<int32_t>(channels_.size()); }

  // The earliest first and the latest last keyframe time over the channels,
  // 0 without channels; a channel without keyframes throws
  // QVEmptyChannelException.
  QVTime getStartTime() const;
  QVTime getEndTime() const;
  // The latest last keyframe time over the channels that do not extend on
  // that side (after: past their last keyframe, else before their first),
  // from 0.
  QVTime getFiniteEndTime(bool after) const;
  // True when some channel extends on that side.
  bool extendsInfinitely(bool after) const;

  // "Animation " and the dump of each channel.
  void print(std::ostream& out) const;

  void write(NBXPersistentOutputStream& out) const;
  // Replaces the channels by those of the stream. A failed read keeps the
  // channels read so far, the half-read one last.
  void read(NBXPersistentInputStream& in);

private:
  Channels channels_;
};

// The one way to hold an animation: a counted reference.
using QVAnimationRef = NBXSharePtr<QVAnimation>;

#endif
