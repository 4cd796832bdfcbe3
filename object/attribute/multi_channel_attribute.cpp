#include "object/attribute/multi_channel_attribute.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <algorithm>

uint32_t NBXMultiChannelAttribute::channelMask(int channel) {
  // The cap keeps the shift within the 32-bit width. Channel 3 gives 8; channels 31 and 40 both
  // give 0x80000000.
  return channel < 0 ? 0 : uint32_t{1} << std::min(channel, 31);
}

void NBXMultiChannelAttribute::write(NBXPersistentOutputStream& out) const {
  NBXAttribute::write(out);
  out.writeUInt32(mask_);
}

void NBXMultiChannelAttribute::read(NBXPersistentInputStream& in) {
  NBXAttribute::read(in);
  mask_ = in.readUInt32();
}

bool NBXMultiChannelAttribute::equals(const NBXAttribute& other) const {
  if (!NBXAttribute::equals(other)) return false;
  const int count = getChannelCount();
  if (other.getChannelCount() != count) return false;
  for (int channel = 0; channel < count; ++channel) {
    if (isChannelDefined(channel) != other.isChannelDefined(channel)) return false;
    // Stored values count even where both channels are undefined, so differing leftovers make two
    // attributes unequal.
    if (!(getChannelValue(channel) == other.getChannelValue(channel))) return false;
  }
  return true;
}

void NBXMultiChannelAttribute::setChannelValue(int channel, double) { markDefined(channel); }

bool NBXMultiChannelAttribute::isChannelDefined(int channel) const {
  return (mask_ & channelMask(channel)) != 0;
}

bool NBXMultiChannelAttribute::assignTyped(const NBXAttribute& source) {
  if (!dynamic_cast<const NBXMultiChannelAttribute*>(&source)) return false;
  // A four-channel source assigned to a two-channel target supplies channels 0 and 1 only.
  const int count = std::min(getChannelCount(), source.getChannelCount());
  setUndefined();
  for (int channel = 0; channel < count; ++channel) {
    // The virtual call lets the derived class convert the double to its own element type.
    if (source.isChannelDefined(channel)) setChannelValue(channel, source.getChannelValue(channel));
  }
  return true;
}

NBXString NBXMultiChannelAttribute::valueToString() const {
  NBXString text("[");
  const int count = getChannelCount();
  for (int channel = 0; channel < count; ++channel) {
    if (channel > 0) text.append(", ");
    if (isChannelDefined(channel)) text.append(NBXString::format("%lg", getChannelValue(channel)));
  }
  text.append(']');
  return text;
}

void NBXMultiChannelAttribute::valueFromString(const NBXString& text) {
  setUndefined();
  const int32_t open = text.indexOf('[');
  if (open >= 0) {
    // Passes on what follows the bracket: for "x[1,2]", open is 1 and the remaining length is 6 -
    // 1 - 1 = 4.
    parseList(text.c_str() + open + 1, text.length() - open - 1);
  } else if (text.isNumber()) {
    setChannelValue(0, text.toDouble());
  }
}

void NBXMultiChannelAttribute::parseList(const char* text, int32_t length) {
  const char* const end = text + length;
  const char* position = text;
  for (int channel = 0;; ++channel) {
    while (position < end && NBXString::isWhiteSpace(*position)) ++position;
    const char* numberEnd = position;
    const double value = NBXString::parseDouble(position, &numberEnd);
    // An unmoved numberEnd means an empty entry. The channel is skipped but still counted, so "[1,
    // , 3]" sets channels 0 and 2.
    if (numberEnd > position) setChannelValue(channel, value);
    position = numberEnd;
    while (position < end && NBXString::isWhiteSpace(*position)) ++position;
    if (position >= end || *position != ',') return;
    ++position;
  }
}
