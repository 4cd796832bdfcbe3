// The command pattern's machinery (the pattern itself is described in
// client/command/command.h): the two field visitors that a command's field
// list is run with, and the two bases that run it.
//
// Item kinds a field list may name, with what each writes; the reader reads
// the same item into the field, replacing what it held:
//   f.string(NBXString or NBXWString)  string item, type 11 (read: 11 or 14)
//   f.wstring(NBXWString)              wide string item, type 14 (read: 11 or 14)
//   f.flag(bool)                       uint8 item, 1 or 0 (read: on unless 0)
//   f.int32(int)                       int32 item
//   f.float32(float)                   float item
//   f.inPlace(value)                   value.write(out) / value.read(in): a
//                                      value with a stream form of its own
//                                      (QVTime, QVZonesState, start options)
//   f.attribute(owned attribute)       object item holding an attribute; the
//                                      read refuses null (NBXNullPointerException
//                                      "Attribute") and deletes the value it
//                                      replaces
//   f.taggedString(tag, NBXString)     only when the text is not empty: an
//                                      int8 item tag, then the text; read when
//                                      the next item is an int8, else the text
//                                      stays
//
// Threads: as the stream the visitor wraps.
#ifndef CLIENT_COMMAND_COMMAND_FIELDS_H
#define CLIENT_COMMAND_COMMAND_FIELDS_H

#include "client/class_definition.h"
#include "client/command/command.h"
#include "object/reflection/modifiers.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <memory>

class NBXAttribute;

class QVFieldWriter {
public:
  explicit QVFieldWriter(NBXPersistentOutputStream& out) : out_(out) {}

  void string(const NBXString& text) { out_.writeString(text); }
  void string(const NBXWString& text) { out_.writeString(text); }
  void wstring(const NBXWString& text) { out_.writeWString(text); }
  void flag(bool value) { out_.writeUInt8(value ? 1 : 0); }
  void int32(int value) { out_.writeInt32(value); }
  void float32(float value) { out_.writeFloat(value); }
  template <class Value>
  void inPlace(const Value& value) {
    value.write(out_);
  }
  void attribute(const std::unique_ptr<NBXAttribute>& value);
  void taggedString(char tag, const NBXString& text);

private:
  NBXPersistentOutputStream& out_;
};

class QVFieldReader {
public:
  explicit QVFieldReader(NBXPersistentInputStream& in) : in_(in) {}

  void string(NBXString& text) { in_.readString(text); }
  void string(NBXWString& text) { in_.readWString(text); }
  void wstring(NBXWString& text) { in_.readWString(text); }
  void flag(bool& value) { value = in_.readUInt8() != 0; }
  void int32(int& value) { value = in_.readInt32(); }
  void float32(float& value) { value = in_.readFloat(); }
  template <class Value>
  void inPlace(Value& value) {
    value.read(in_);
  }
  void attribute(std::unique_ptr<NBXAttribute>& value);
  void taggedString(char tag, NBXString& text);

private:
  NBXPersistentInputStream& in_;
};

// write and read from Command::fields: the object-body marker, then the
// list. For an intermediate base; concrete commands use QVCommandOf.
template <class Command, class Base>
class QVCommandBody : public Base {
public:
  using Base::Base;

  void write(NBXPersistentOutputStream& out) const override {
    NBXPersistent::write(out);
    QVFieldWriter writer(out);
    Command::fields(static_cast<const Command&>(*this), writer);
  }

  void read(NBXPersistentInputStream& in) override {
    NBXPersistent::read(in);
    QVFieldReader reader(in);
    Command::fields(static_cast<Command&>(*this), reader);
  }
};

// A concrete command: the body of QVCommandBody, a clone made by Command's
// copy constructor, and the descriptor registered under Command::kWireName.
template <class Command, class Base = QVCommand>
class QVCommandOf : public QVCommandBody<Command, Base> {
public:
  using QVCommandBody<Command, Base>::QVCommandBody;

  NBXObject* clone() const override { return new Command(static_cast<const Command&>(*this)); }
  const NBXClass* getClass() const override { return staticClass(); }

  static NBXClass* staticClass() {
    static NBXClass* const descriptor =
        qvDefineClass(Command::kWireName, NBXModifiers::kInitial, QVCommand::staticClass());
    return descriptor;
  }
};

#endif
