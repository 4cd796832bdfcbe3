// QVAnimationChannel: one animated value of a client-built animation. It
// names a value in the scene (a target node, a message of that node and a
// channel of the message) and holds the keyframes of its curve, kept sorted
// by time, with two beyond modes that say what the value does before the
// first and after the last keyframe.
//
//   QVAnimationChannel& channel = animation.createChannel();
//   channel.setDestination("Root/Title:position.x");
//   channel.addKeyframe(QVTime(0), 0.0f, QVInterpolation::kLinear, QVInterpolation::kLinear);
//   channel.addKeyframe(QVTime(2), 100.0f, QVInterpolation::kSmooth, QVInterpolation::kSmooth);
//
// Stream form (written in place inside the animation commands, never as an
// object item): the target address, the message name and the channel name
// as string items, the before and after modes as int32 items, the keyframe
// count as a uint32 item, then per keyframe: time (int64), value (float), in
// tangent (two floats), [in weight (float)], in interpolation (int32), out
// tangent, [out weight], out interpolation. The weights are written to
// servers of version 2,294,017 and later only; a reader finds them by the
// type of the item after the in tangent, key by key. A read completes the
// tangents of the keyframes it read (computeTangents).
//
// Threads: no lock; a channel is used on its animation's thread.
//
// Members in other files: animation_channel_stream.cpp (the stream form),
// animation_channel_tangents.cpp (computeTangents).
#ifndef CLIENT_ANIMATION_ANIMATION_CHANNEL_H
#define CLIENT_ANIMATION_ANIMATION_CHANNEL_H

#include "base/string.h"
#include "client/animation/keyframe.h"
#include "object/root/object.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

// The beyond modes of a channel side. Fields hold them as plain int32_t:
// other values are kept and passed on as they are.
struct QVBeyondMode {
  enum : int32_t {
    kConstant = 0,
    kCycle = 1,
    kCycleOffset = 2,
    kIdentity = 3,
    kLinear = 4,
    kOscillate = 5,
    kRelative = 6,
    kInherit = 7,
  };
};

class QVAnimationChannel : public NBXObject {
public:
  // The first version whose servers know keyframe weights.
  static constexpr int32_t kWeightsVersion = 2294017;

  QVAnimationChannel() = default;
  QVAnimationChannel(const QVAnimationChannel&) = default;
  QVAnimationChannel& operator=(const QVAnimationChannel&) = default;

  // The "QVChannel" descriptor.
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  // "SMOOTH" for every value that is not another kind's.
  static NBXString interpolationToString(int32_t interpolation);
  // A kind's name, with or without "TAN_"; SMOOTH for any other text.
  static int32_t interpolationFromString(const NBXString& text);
  // "CONSTANT" for every value that is not another mode's.
  static NBXString beyondToString(int32_t mode);
  // A mode's name; CYCLE to OSCILLATE also after "PRE_" or "POST_".
  // CONSTANT for any other text.
  static int32_t beyondFromString(const NBXString& text);

  // target ":" message "." channel, each separator only beside a non-empty
  // part: "node:msg.ch", "msg.ch", "node.ch".
  NBXString getDestination() const;
  // The text before the first ":" is the target (none without ":"); in the
  // rest, the text before the first "." is the message, the text after it
  // the channel.
  void setDestination(const NBXString& destination);
  // message, "." and the channel when there is one.
  NBXString getName() const;
  const NBXString& getTargetAddress() const { return targetAddress_; }

  // No range check.
  void setBefore(int32_t mode) { before_ = mode; }
  void setAfter(int32_t mode) { after_ = mode; }
  int32_t getBefore() const { return before_; }
  int32_t getAfter() const { return after_; }
  // False for CONSTANT, RELATIVE and INHERIT before the first keyframe, for
  // CONSTANT and INHERIT after the last.
  bool extendsBefore() const;
  bool extendsAfter() const;

  // Each adds one keyframe with both weights 1 after every keyframe of an
  // earlier or equal time; addKeyframe gives both tangents (0, 0).
  void addKeyframe(QVTime time, float value, int32_t inInterpolation, int32_t outInterpolation);
  void addKeyframeWithTangents(QVTime time, float value, int32_t inInterpolation,
                               int32_t outInterpolation, const NBXVec2f& inTangent,
                               const NBXVec2f& outTangent);
  // Removes the first keyframe of that time, if any, then adds.
  void setKeyframeWithTangents(QVTime time, float value, int32_t inInterpolation,
                               int32_t outInterpolation, const NBXVec2f& inTangent,
                               const NBXVec2f& outTangent);
  void removeKeyframes() { keyframes_.clear(); }
  const std::vector<QVKeyframe>& getKeyframes() const { return keyframes_; }
  // Both throw QVEmptyChannelException when there is no keyframe.
  const QVKeyframe& firstKeyframe() const;
  const QVKeyframe& lastKeyframe() const;

  // The dump: names, modes, one line per keyframe, an empty line.
  void print(std::ostream& out) const;

  void write(NBXPersistentOutputStream& out) const;
  // Replaces names, modes and keyframes (kept in stream order), then
  // completes the tangents. A failed read keeps what it read so far.
  void read(NBXPersistentInputStream& in);
  // Drops every keyframe not later than the one kept before it, normalises
  // FLAT and FIXED sides and computes the tangent of every LINEAR or SMOOTH
  // side from the neighbouring keyframes, in single precision.
  void computeTangents();

private:
  void insertKeyframe(const QVKeyframe& keyframe);

  NBXString channelName_;
  NBXString messageName_;
  NBXString targetAddress_;
  std::vector<QVKeyframe> keyframes_;
  int32_t before_ = QVBeyondMode::kConstant;
  int32_t after_ = QVBeyondMode::kConstant;
};

#endif
