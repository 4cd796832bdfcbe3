// NBXAttributeVecNf: a float vector of any length, one channel per element,
// channel names the element numbers in decimal. Setting the channel just
// past the end appends; setting any further channel is ignored. Channels
// from 31 upwards share one defined bit (see NBXMultiChannelAttribute). Key:
// "Nf", the length as 4 bytes, then the 4 bytes of each element. Stream
// body: the mask, the element count as uint32, then the elements as float
// items. It has no typed getValue or setValue.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_VECNF_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_VECNF_H

#include "object/attribute/concrete_attribute.h"
#include "object/attribute/multi_channel_attribute.h"

#include <vector>

class NBXAttributeVecNf : public NBXConcreteAttribute<NBXAttributeVecNf, NBXMultiChannelAttribute> {
public:
  NBXAttributeVecNf() = default;
  // setSize (count, values).
  NBXAttributeVecNf(int count, const float* values) { setSize(count, values); }
  NBXAttributeVecNf(const NBXAttributeVecNf&) = default;
  // Merges the channels the other defines, as assignTyped.
  NBXAttributeVecNf& operator=(const NBXAttributeVecNf& other);
  using NBXAttribute::operator=;

  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  int getChannelCount() const override { return static_cast<int>(values_.size()); }
  NBXString getChannelName(int channel) const override { return NBXString(channel); }
  double getChannelValue(int channel) const override;
  void setChannelValue(int channel, double value) override;
  // A name that is a decimal integer names that channel.
  void setChannelValueByName(const NBXString& name, double value) override;
  // From a VecNf: the channels it defines below the smaller length, its
  // whole mask ORed in. From another many-channel class: every channel
  // undefined, then each channel the source defines set (which may append).
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;

  // Replaces the elements by count values (zeros when values is null) and
  // marks channels 0 to count - 1 defined; a count of 0 or less empties the
  // array and leaves the mask.
  void setSize(int count, const float* values);

  static NBXClass* staticClass();

private:
  bool isChannel(int channel) const {
    return channel >= 0 && static_cast<size_t>(channel) < values_.size();
  }

  std::vector<float> values_;
};

#endif
