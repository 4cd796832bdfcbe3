// NBXAttributeInt64: a signed 64-bit attribute. Text in decimal, parsed with
// the _atoi64 rules; getInt gives the low 32 bits. A channel value is taken
// as value plus 0.001, truncated; Float and Double sources as value plus
// 0.5, truncated (-2.7 gives -2, 2.5 gives 3); whole numbers as they are; numbers beyond the range
// saturate (see base/number_conversion.h). Key: the one part "AI64:" and
// the decimal value. No hash.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_INT64_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_INT64_H

#include "object/attribute/single_channel_attribute.h"

#include <cstdint>

class NBXAttributeInt64 : public NBXSingleChannelAttribute {
public:
  NBXAttributeInt64() = default;
  NBXAttributeInt64(const NBXAttributeInt64&) = default;
  NBXAttributeInt64& operator=(const NBXAttributeInt64& other);
  NBXAttributeInt64& operator=(int64_t value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeInt64(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return static_cast<double>(value_); }
  void setChannelValue(int channel, double value) override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;
  NBXString valueToString() const override { return NBXString(value_); }
  int getInt() const override;
  double getDouble() const override { return static_cast<double>(value_); }
  void valueFromString(const NBXString& text) override { setValue(text.toInt64()); }
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual int64_t getValue() const;
  virtual void setValue(int64_t value);

  static NBXClass* staticClass();

private:
  int64_t value_ = 0;
};

#endif
