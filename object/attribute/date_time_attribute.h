// NBXDateTimeAttribute: the common body of the date, time and timestamp
// attributes, which hold a value of the system's date and time classes and
// carry it as that value's text: the text form, the stream body (the text as
// a string item after the flag) and the key (the tag, then the text's bytes)
// all use the value's toString, and parsing uses its fromString, whose
// failures (NBXDateTimeException) pass to the caller with the flag
// unchanged.
//
// The layout gives the key tag, whether the empty text makes the attribute
// undefined (the date) and whether getValue checks the defined state.
//
// An undefined attribute is written with the text of its stored value; the
// default value's text ("00.00.0") is no valid date, so reading a body whose
// flag is 0 accepts a text that does not parse and keeps the default value:
// what this system writes it reads back.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_DATE_TIME_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_DATE_TIME_ATTRIBUTE_H

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"
#include "object/attribute/single_channel_attribute.h"
#include "system/time/date_time_exception.h"

struct NBXDateTimeLayout {
  const char* keyTag;
  bool emptyTextUndefines;
  bool getValueChecksDefined;
};

template <class Value, const NBXDateTimeLayout* Layout>
class NBXDateTimeAttribute : public NBXSingleChannelAttribute {
public:
  NBXDateTimeAttribute() = default;
  NBXDateTimeAttribute(const NBXDateTimeAttribute&) = default;
  using NBXAttribute::operator=;

  void write(NBXPersistentOutputStream& out) const override {
    NBXSingleChannelAttribute::write(out);
    out.writeString(value_.toString());
  }

  void read(NBXPersistentInputStream& in) override {
    NBXSingleChannelAttribute::read(in);
    const NBXString text = in.readString();
    if (isDefined()) {
      value_.fromString(text);
      return;
    }
    try {
      value_.fromString(text);
    } catch (const NBXDateTimeException&) {
      value_ = Value();
    }
  }

  bool equals(const NBXAttribute& other) const override {
    return NBXAttribute::equals(other) &&
           value_ == static_cast<const NBXDateTimeAttribute&>(other).value_;
  }

  bool assignTyped(const NBXAttribute& source) override {
    const auto* same = dynamic_cast<const NBXDateTimeAttribute*>(&source);
    if (!same) return false;
    setValue(same->getValue());
    return true;
  }

  NBXKey getKey() const override {
    NBXKey key(Layout->keyTag);
    const NBXString text = value_.toString();
    key.append(text.c_str(), text.length());
    return key;
  }

  NBXString valueToString() const override { return value_.toString(); }

  void valueFromString(const NBXString& text) override {
    if (Layout->emptyTextUndefines && text.isEmpty()) {
      setUndefined();
      return;
    }
    value_.fromString(text);
    setDefined();
  }

  virtual const Value& getValue() const {
    if (Layout->getValueChecksDefined) checkDefined();
    return value_;
  }

  virtual void setValue(const Value& value) {
    value_ = value;
    setDefined();
  }

protected:
  void copyFrom(const NBXDateTimeAttribute& other) {
    value_ = other.value_;
    copyDefinedFrom(other);
  }

private:
  Value value_;
};

#endif
