// The stream form of an animation: an empty name, the channel count, the
// channels.
#include "client/animation/animation.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

void QVAnimation::write(NBXPersistentOutputStream& out) const {
  out.writeString(NBXString());
  out.writeInt32(getChannelCount());
  for (const QVAnimationChannel& channel : channels_)
    channel.write(out);
}

// The count comes from the peer: each channel is appended only when its read
// begins, so a false count ends at the first missing item.
void QVAnimation::read(NBXPersistentInputStream& in) {
  channels_.clear();
  in.readString();
  const int32_t count = in.readInt32();
  for (int32_t i = 0; i < count; ++i) createChannel().read(in);
}
