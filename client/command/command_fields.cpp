/*
 * Implements the field kinds that need a check or more than one item: owned attributes and
 * optional tagged strings.
 */
#include "client/command/command_fields.h"

#include "object/attribute/attribute.h"
#include "object/stream/persistent_item.h"

void QVFieldWriter::attribute(const std::unique_ptr<NBXAttribute>& value) {
  out_.writeObject(value.get());
}

void QVFieldWriter::taggedString(char tag, const NBXString& text) {
  // Empty text leaves no trace in the stream, so the reader has to judge by the next item's type.
  if (text.isEmpty()) return;
  out_.writeInt8(tag);
  out_.writeString(text);
}

void QVFieldReader::attribute(std::unique_ptr<NBXAttribute>& value) {
  NBXAttribute* read = nullptr;
  in_ >> read;
  if (!read) throw NBXNullPointerException("Attribute");
  value.reset(read);
}

void QVFieldReader::taggedString(char, NBXString& text) {
  // A field list must not put an int8 item right after a tagged string: with the string absent, it
  // would be taken for the tag.
  if (in_.peekType() != NBXPersistentItem::kInt8) return;
  in_.readInt8();
  in_.readString(text);
}
