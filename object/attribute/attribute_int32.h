// NBXAttributeInt32: a signed 32-bit attribute, and the only numeric one
// with a hash (its value). Text "%d"; parsing converts with atof and
// truncates toward zero ("12.9" gives 12, "-2.5" gives -2); a channel value
// is taken as value plus 0.001, truncated (2.9999 gives 3), a whole number
// as it is. Numbers beyond the range saturate (see
// base/number_conversion.h). Key: "I32" and the 4 bytes of the value. It
// accepts Int32 sources, and Float and Double sources rounded half away from
// zero.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_INT32_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_INT32_H

#include "object/attribute/single_channel_attribute.h"

#include <cstdint>

class NBXAttributeInt32 : public NBXSingleChannelAttribute {
public:
  NBXAttributeInt32() = default;
  explicit NBXAttributeInt32(int value) : NBXSingleChannelAttribute(true), value_(value) {}
  NBXAttributeInt32(const NBXAttributeInt32&) = default;
  NBXAttributeInt32& operator=(const NBXAttributeInt32& other);
  NBXAttributeInt32& operator=(int value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeInt32(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  int getHashValue() const override { return value_; }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return value_; }
  void setChannelValue(int channel, double value) override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;
  NBXString valueToString() const override { return NBXString(value_); }
  int getInt() const override { return value_; }
  double getDouble() const override { return value_; }
  void valueFromString(const NBXString& text) override;
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual int getValue() const;
  virtual void setValue(int value);

  static NBXClass* staticClass();

private:
  int32_t value_ = 0;
};

#endif
