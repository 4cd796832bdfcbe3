// NBXAttributeString: an 8-bit text attribute, the text form every other
// attribute converts through. Its channel value is the text read with atof;
// setting a channel stores the number printed with "%lf". Key: one part, the
// text's bytes. Hash: h = h * 8 + 3 * c over the signed bytes. It accepts
// String sources and WString sources converted with the process default
// charset. print shows the stored text quoted with C escapes, also when
// undefined.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_STRING_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_STRING_H

#include "object/attribute/single_channel_attribute.h"

class NBXAttributeString : public NBXSingleChannelAttribute {
public:
  NBXAttributeString() = default;
  explicit NBXAttributeString(const NBXString& value)
      : NBXSingleChannelAttribute(true), value_(value) {}
  NBXAttributeString(const NBXAttributeString&) = default;
  NBXAttributeString& operator=(const NBXAttributeString& other);
  NBXAttributeString& operator=(const NBXString& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeString(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  int getHashValue() const override { return static_cast<int>(value_.getHashValue()); }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int channel) const override;
  void setChannelValue(int channel, double value) override;
  void print(std::ostream& out) const override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override { return NBXKey(value_); }
  NBXString valueToString() const override { return value_; }
  void valueFromString(const NBXString& text) override { setValue(text); }
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual const NBXString& getValue() const;
  virtual void setValue(const NBXString& value);

  static NBXClass* staticClass();

private:
  NBXString value_;
};

#endif
