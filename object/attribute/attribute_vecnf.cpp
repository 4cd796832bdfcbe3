/*
 * Keeps a growable float array beside the defined mask of the base class and moves both through
 * streams, keys and assignment. Writes by channel go through setChannelValue, which alone decides
 * between overwriting, appending and ignoring. The stream methods run the base part first, so the
 * mask precedes the elements in both directions.
 */
#include "object/attribute/attribute_vecnf.h"

#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <algorithm>

NBXAttributeVecNf& NBXAttributeVecNf::operator=(const NBXAttributeVecNf& other) {
  assignTyped(other);
  return *this;
}

void NBXAttributeVecNf::write(NBXPersistentOutputStream& out) const {
  NBXMultiChannelAttribute::write(out);
  out.writeUInt32(static_cast<uint32_t>(values_.size()));
  for (float value : values_) out.writeFloat(value);
}

void NBXAttributeVecNf::read(NBXPersistentInputStream& in) {
  NBXMultiChannelAttribute::read(in);
  const uint32_t count = in.readUInt32();
  // The count comes from the peer: grow only with the elements actually
  // read, so a false count fails on the missing items, not on memory.
  std::vector<float> values;
  for (uint32_t i = 0; i < count; ++i) values.push_back(in.readFloat());
  // Swapped in only after the last element has been read, so an exception in the loop leaves the
  // old elements in place.
  values_.swap(values);
}

double NBXAttributeVecNf::getChannelValue(int channel) const {
  return isChannel(channel) ? values_[channel] : 0.0;
}

void NBXAttributeVecNf::setChannelValue(int channel, double value) {
  if (isChannel(channel)) {
    values_[channel] = nbxToFloat(value);
  } else if (channel >= 0 && static_cast<size_t>(channel) == values_.size()) {
    // With 3 elements, channel 3 lands here and becomes the fourth; channel 4 would leave a gap
    // and is dropped without marking a bit.
    values_.push_back(nbxToFloat(value));
  } else {
    return;
  }
  markDefined(channel);
}

void NBXAttributeVecNf::setChannelValueByName(const NBXString& name, double value) {
  if (name.isInteger()) setChannelValue(name.toInt(), value);
}

bool NBXAttributeVecNf::assignTyped(const NBXAttribute& source) {
  if (const auto* same = dynamic_cast<const NBXAttributeVecNf*>(&source)) {
    const size_t count = std::min(values_.size(), same->values_.size());
    for (size_t channel = 0; channel < count; ++channel) {
      // Channels the source leaves undefined keep this vector's value, and the size never changes
      // on this path.
      if (same->isChannelDefined(static_cast<int>(channel))) values_[channel] = same->values_[channel];
    }
    mergeDefined(*same);
    return true;
  }
  if (!dynamic_cast<const NBXMultiChannelAttribute*>(&source)) return false;
  // Clears the mask only; the elements stay, so source channels overwrite them in place and append
  // once past the end.
  setUndefined();
  const int count = source.getChannelCount();
  for (int channel = 0; channel < count; ++channel) {
    if (source.isChannelDefined(channel)) setChannelValue(channel, source.getChannelValue(channel));
  }
  return true;
}

// The mask is not part of the key: equal elements give equal keys whatever their defined states.
NBXKey NBXAttributeVecNf::getKey() const {
  NBXKey key("Nf");
  key.appendInt32(static_cast<int32_t>(values_.size()));
  for (float value : values_) key.appendFloat(value);
  return key;
}

void NBXAttributeVecNf::setSize(int count, const float* values) {
  values_.clear();
  if (count <= 0) return;
  if (values) {
    values_.assign(values, values + count);
  } else {
    values_.assign(static_cast<size_t>(count), 0.0f);
  }
  // Stops at 32 because channelMask maps later channels to bit 31 anyway. A count of 3 ORs in 7
  // and keeps bits set earlier.
  for (int channel = 0; channel < std::min(count, 32); ++channel) markDefined(channel);
}
