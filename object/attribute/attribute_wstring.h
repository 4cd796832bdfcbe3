// NBXAttributeWString: a UTF-16 text attribute. Its text form and parse
// convert with the process default charset; the channel value is the text
// as a number, and setting a channel stores the number printed with "%lf".
// Key: one part, the bytes of the UTF-16 code units. Hash: h = h * 8 + 3 * u
// over the unsigned units. It accepts WString sources and String sources
// converted with the process default charset. print shows the 8-bit form
// quoted with C escapes, also when undefined. Not a primitive class.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_WSTRING_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_WSTRING_H

#include "base/wstring.h"
#include "object/attribute/single_channel_attribute.h"

class NBXAttributeWString : public NBXSingleChannelAttribute {
public:
  NBXAttributeWString() = default;
  explicit NBXAttributeWString(const NBXWString& value)
      : NBXSingleChannelAttribute(true), value_(value) {}
  // Converted with the process default charset.
  explicit NBXAttributeWString(const NBXString& value)
      : NBXSingleChannelAttribute(true), value_(value) {}
  NBXAttributeWString(const NBXAttributeWString&) = default;
  NBXAttributeWString& operator=(const NBXAttributeWString& other);
  NBXAttributeWString& operator=(const NBXWString& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeWString(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  int getHashValue() const override;
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return value_.toDouble(); }
  void setChannelValue(int channel, double value) override;
  void print(std::ostream& out) const override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;
  NBXString valueToString() const override { return value_.toString(); }
  void valueFromString(const NBXString& text) override { setValue(NBXWString(text)); }
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual const NBXWString& getValue() const;
  virtual void setValue(const NBXWString& value);

  static NBXClass* staticClass();

private:
  NBXWString value_;
};

#endif
