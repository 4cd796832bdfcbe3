// NBXAttributeBool: an on/off attribute. Text "True" or "False"; parsing
// takes T or t as true, F or f as false, else a number of at least 1.0 as
// true. The channel value is 1.0 or 0.0; setting a channel gives false below
// 0.5 and true otherwise (a NaN too). Key: the one part "T" or "F". Its value
// is read without a defined check.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_BOOL_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_BOOL_H

#include "object/attribute/single_channel_attribute.h"

class NBXAttributeBool : public NBXSingleChannelAttribute {
public:
  NBXAttributeBool() = default;
  explicit NBXAttributeBool(bool value) : NBXSingleChannelAttribute(true), value_(value) {}
  // false, then fromString (text).
  explicit NBXAttributeBool(const NBXString& text);
  NBXAttributeBool(const NBXAttributeBool&) = default;
  NBXAttributeBool& operator=(const NBXAttributeBool& other);
  NBXAttributeBool& operator=(bool value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeBool(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return value_ ? 1.0 : 0.0; }
  void setChannelValue(int channel, double value) override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override { return NBXKey(value_ ? "T" : "F"); }
  NBXString valueToString() const override { return NBXString(value_ ? "True" : "False"); }
  int getInt() const override { return value_ ? 1 : 0; }
  double getDouble() const override { return value_ ? 1.0 : 0.0; }
  void valueFromString(const NBXString& text) override;
  virtual bool getValue() const { return value_; }
  virtual void setValue(bool value);

  static NBXClass* staticClass();

private:
  bool value_ = false;
};

#endif
