// NBXMultiChannelAttribute: the base of attributes whose value is a small
// vector of numbers, each channel with a defined state of its own.
//
// The defined mask holds bit min(i, 31) for channel i, so channels from 31
// upwards share bit 31. The base gives the bracketed text form (each defined
// channel printed with "%lg", undefined channels empty, ", " between all
// channels: "[1, , 3]") and its parse, channel-wise equality and the generic
// typed assignment from any other many-channel attribute. Its stream body is
// the object-body marker and the mask as a uint32 item; the concrete classes
// add their values.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_MULTI_CHANNEL_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_MULTI_CHANNEL_ATTRIBUTE_H

#include "object/attribute/attribute.h"

#include <cstdint>

class NBXMultiChannelAttribute : public NBXAttribute {
public:
  NBXMultiChannelAttribute() = default;
  explicit NBXMultiChannelAttribute(uint32_t mask) : mask_(mask) {}
  NBXMultiChannelAttribute(const NBXMultiChannelAttribute&) = default;
  // fromAttribute, as between any attributes.
  NBXMultiChannelAttribute& operator=(const NBXMultiChannelAttribute& source) {
    NBXAttribute::operator=(source);
    return *this;
  }
  using NBXAttribute::operator=;

  // 1 shifted left by min(channel, 31); 0 for a negative channel.
  static uint32_t channelMask(int channel);

  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;

  bool isDefined() const override { return mask_ != 0; }
  void setUndefined() override { mask_ = 0; }
  // Same class, same channel count, and per channel the same defined state
  // and equal values (a NaN is never equal).
  bool equals(const NBXAttribute& other) const override;
  // Marks the channel defined; nothing for a negative channel.
  void setChannelValue(int channel, double value) override;
  bool isChannelDefined(int channel) const override;
  // From any many-channel source: every channel undefined, then the
  // source's defined channels below the smaller count copied as doubles.
  bool assignTyped(const NBXAttribute& source) override;
  NBXString valueToString() const override;
  // A bracketed list sets channels 0, 1, 2...: empty entries stay undefined;
  // the list ends at "]", the end of the text or any character but a comma
  // or white space after a number. Text before the first "[" is ignored;
  // without one, a text that is a number sets channel 0.
  void valueFromString(const NBXString& text) override;

  uint32_t getDefinedMask() const { return mask_; }
  // ORs the other's mask into this one.
  void mergeDefined(const NBXMultiChannelAttribute& other) { mask_ |= other.mask_; }

protected:
  void markDefined(int channel) { mask_ |= channelMask(channel); }

private:
  void parseList(const char* text, int32_t length);

  uint32_t mask_ = 0;
};

#endif
