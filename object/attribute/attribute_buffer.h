// NBXAttributeBuffer: a byte-buffer attribute whose buffer shares its
// storage with the buffers it was given (copy on write). Its text form is
// the buffer's hex print ("[01020304 05]"); parsing stores the text's own
// bytes, without hex decoding. Key: the tag "Buffer" alone, whatever the
// bytes. Stream body: the flag, then the bytes as one binary item. getValue
// of an undefined buffer throws NBXUndefinedAttributeValue. The rules are the
// NBXBuffer row of value_attribute_rules.h.
//
// Threads: as NBXAttribute; copies sharing storage may live on different
// threads (see NBXBuffer).
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_BUFFER_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_BUFFER_H

#include "base/buffer.h"
#include "object/attribute/value_attribute.h"

class NBXAttributeBuffer : public NBXValueAttribute<NBXAttributeBuffer, NBXBuffer> {
public:
  // Explicit (const NBXBuffer& value), defined; shares the buffer's storage.
  using NBXValueAttribute::NBXValueAttribute;
  using NBXValueAttribute::operator=;

  static NBXClass* staticClass();
};

#endif
