// NBXAttributeBuffer: a byte-buffer attribute whose buffer shares its
// storage with the buffers it was given (copy on write). Its text form is
// the buffer's hex print ("[01020304 05]"); parsing stores the text's own
// bytes, without hex decoding. Key: the tag "Buffer" alone, whatever the
// bytes. Stream body: the flag, then the bytes as one binary item. getValue
// of an undefined buffer throws NBXUndefinedAttributeValue.
//
// Threads: as NBXAttribute; copies sharing storage may live on different
// threads (see NBXBuffer).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_BUFFER_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_BUFFER_H

#include "base/buffer.h"
#include "object/attribute/single_channel_attribute.h"

class NBXAttributeBuffer : public NBXSingleChannelAttribute {
public:
  NBXAttributeBuffer() = default;
  // Shares the buffer's storage; defined.
  explicit NBXAttributeBuffer(const NBXBuffer& value)
      : NBXSingleChannelAttribute(true), value_(value) {}
  NBXAttributeBuffer(const NBXAttributeBuffer&) = default;
  NBXAttributeBuffer& operator=(const NBXAttributeBuffer& other);
  NBXAttributeBuffer& operator=(const NBXBuffer& value);
  using NBXAttribute::operator=;

  NBXObject* clone() const override { return new NBXAttributeBuffer(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override { return NBXKey("Buffer"); }
  NBXString valueToString() const override;
  void valueFromString(const NBXString& text) override { setValue(NBXBuffer(text)); }
  // Throws NBXUndefinedAttributeValue when undefined.
  virtual const NBXBuffer& getValue() const;
  // Shares the buffer's storage.
  virtual void setValue(const NBXBuffer& value);

  static NBXClass* staticClass();

private:
  NBXBuffer value_;
};

#endif
