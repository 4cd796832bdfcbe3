// The stream form of a channel. Only the writer looks at the version; the
// reader finds the weights by the type of the item after the in tangent,
// keyframe by keyframe, so keys with and without weights may follow each
// other.
#include "client/animation/animation_channel.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_item.h"
#include "object/stream/persistent_output_stream.h"

namespace {

void writeKeyframe(NBXPersistentOutputStream& out, const QVKeyframe& key, bool weights) {
  key.time.write(out);
  out.writeFloat(key.value);
  key.in.tangent.write(out);
  if (weights) out.writeFloat(key.in.weight);
  out.writeInt32(key.in.interpolation);
  key.out.tangent.write(out);
  if (weights) out.writeFloat(key.out.weight);
  out.writeInt32(key.out.interpolation);
}

QVKeyframe readKeyframe(NBXPersistentInputStream& in) {
  QVKeyframe key;
  key.time.read(in);
  key.value = in.readFloat();
  key.in.tangent.read(in);
  const bool weights = in.peekType() == NBXPersistentItem::kFloat;
  if (weights) key.in.weight = in.readFloat();
  key.in.interpolation = in.readInt32();
  key.out.tangent.read(in);
  if (weights) key.out.weight = in.readFloat();
  key.out.interpolation = in.readInt32();
  return key;
}

}  // namespace

void QVAnimationChannel::write(NBXPersistentOutputStream& out) const {
  out.writeString(targetAddress_);
  out.writeString(messageName_);
  out.writeString(channelName_);
  out.writeInt32(before_);
  out.writeInt32(after_);
  out.writeUInt32(static_cast<uint32_t>(keyframes_.size()));
  const bool weights = static_cast<int32_t>(out.getVersion()) >= kWeightsVersion;
  for (const QVKeyframe& key : keyframes_) writeKeyframe(out, key, weights);
}

// The count comes from the peer: nothing is reserved from it, each keyframe
// is read before it is stored.
void QVAnimationChannel::read(NBXPersistentInputStream& in) {
  in.readString(targetAddress_);
  in.readString(messageName_);
  in.readString(channelName_);
  before_ = in.readInt32();
  after_ = in.readInt32();
  keyframes_.clear();
  const uint32_t count = in.readUInt32();
  for (uint32_t i = 0; i < count; ++i) keyframes_.push_back(readKeyframe(in));
  computeTangents();
}
