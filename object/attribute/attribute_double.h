// NBXAttributeDouble: a double-precision attribute. Text "%lf"; getInt
// rounds half away from zero (saturating beyond the int range, a NaN gives
// 0). Key: "Double" and the bytes of toString, so an undefined value gives
// the part "<undefined>". It accepts Double sources and widens Float and
// Int32 sources. No hash.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_DOUBLE_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_DOUBLE_H

#include "object/attribute/single_channel_attribute.h"

class NBXAttributeDouble : public NBXSingleChannelAttribute {
public:
  NBXAttributeDouble() = default;
  explicit NBXAttributeDouble(double value) : NBXSingleChannelAttribute(true), value_(value) {}
  NBXAttributeDouble(const NBXAttributeDouble&) = default;
  NBXAttributeDouble& operator=(const NBXAttributeDouble& other);
  NBXAttributeDouble& operator=(double value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeDouble(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return value_; }
  void setChannelValue(int, double value) override { setValue(value); }
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;
  NBXString valueToString() const override { return NBXString(value_); }
  int getInt() const override;
  double getDouble() const override { return value_; }
  void valueFromString(const NBXString& text) override { setValue(text.toDouble()); }
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual double getValue() const;
  virtual void setValue(double value);

  static NBXClass* staticClass();

private:
  double value_ = 0;
};

#endif
