// NBXAttributeFloat: a single-precision attribute. Text "%f"; getInt rounds
// half away from zero in float arithmetic (saturating beyond the int range,
// a NaN gives 0). Key: "F" and the 4 bytes of the float. It accepts Float
// sources and Double and Int32 sources converted to float (a double beyond
// the float range becomes an infinity). No hash.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_FLOAT_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_FLOAT_H

#include "object/attribute/single_channel_attribute.h"

class NBXAttributeFloat : public NBXSingleChannelAttribute {
public:
  NBXAttributeFloat() = default;
  explicit NBXAttributeFloat(float value) : NBXSingleChannelAttribute(true), value_(value) {}
  NBXAttributeFloat(const NBXAttributeFloat&) = default;
  NBXAttributeFloat& operator=(const NBXAttributeFloat& other);
  NBXAttributeFloat& operator=(float value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeFloat(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return value_; }
  void setChannelValue(int channel, double value) override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;
  NBXString valueToString() const override { return NBXString(value_); }
  int getInt() const override;
  double getDouble() const override { return value_; }
  void valueFromString(const NBXString& text) override { setValue(text.toFloat()); }
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual float getValue() const;
  virtual void setValue(float value);

  static NBXClass* staticClass();

private:
  float value_ = 0;
};

#endif
