// The stream form of the start options. Only the writer looks at the
// version: older servers get only the items they know.
#include "client/animation/activate_animation_options.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_item.h"
#include "object/stream/persistent_output_stream.h"

void QVActivateAnimationOptions::write(NBXPersistentOutputStream& out) const {
  const auto version = static_cast<int32_t>(out.getVersion());
  if (version > kNameAfterVersion) out.writeString(name_);
  offset_.write(out);
  skip_.write(out);
  end_.write(out);
  out.writeInt32(playMode_);
  if (watchID_ != 0 && version >= kWatchIDVersion) out.writeInt32(watchID_);
  if (version >= kSpeedVersion) out.writeFloat(speed_);
  out << enableFinish_;
}

void QVActivateAnimationOptions::read(NBXPersistentInputStream& in) {
  if (in.peekType() == NBXPersistentItem::kString)
    in.readString(name_);
  else
    name_.clear();
  offset_.read(in);
  skip_.read(in);
  end_.read(in);
  playMode_ = in.readInt32();
  watchID_ = in.peekType() == NBXPersistentItem::kInt32 ? in.readInt32() : 0;
  speed_ = in.peekType() == NBXPersistentItem::kFloat ? in.readFloat() : 1.0f;
  in >> enableFinish_;
}
