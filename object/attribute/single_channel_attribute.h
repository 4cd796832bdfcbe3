// NBXSingleChannelAttribute: the base of attributes with one value and one
// defined flag; channel 0 is the value. Its stream body is the object-body
// marker and the flag as a uint8 item, followed by the value of the
// concrete class.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute.cpp (write, read and setChannelValue).
#ifndef OBJECT_ATTRIBUTE_SINGLE_CHANNEL_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_SINGLE_CHANNEL_ATTRIBUTE_H

#include "object/attribute/attribute.h"

class NBXSingleChannelAttribute : public NBXAttribute {
public:
  NBXSingleChannelAttribute() = default;
  explicit NBXSingleChannelAttribute(bool defined) : defined_(defined) {}
  NBXSingleChannelAttribute(const NBXSingleChannelAttribute&) = default;
  // fromAttribute, as between any attributes.
  NBXSingleChannelAttribute& operator=(const NBXSingleChannelAttribute& source) {
    NBXAttribute::operator=(source);
    return *this;
  }
  using NBXAttribute::operator=;

  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;

  bool isDefined() const override { return defined_; }
  void setUndefined() override { defined_ = false; }
  int getChannelCount() const override { return 1; }
  // Marks the attribute defined; the concrete classes store the value.
  void setChannelValue(int channel, double value) override;
  // The flag for channel 0, false for any other.
  bool isChannelDefined(int channel) const override { return channel == 0 && defined_; }

  void setDefined() { defined_ = true; }
  void copyDefinedFrom(const NBXSingleChannelAttribute& other) { defined_ = other.defined_; }

private:
  bool defined_ = false;
};

#endif
