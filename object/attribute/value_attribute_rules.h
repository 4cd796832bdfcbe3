// The rules of the value attributes: one row per value type, saying how the
// attribute class that holds such a value writes and reads it, shows and
// parses it, takes and gives channel values and numbers, keys and hashes it,
// and which other attribute classes its typed assignment accepts.
// NBXValueAttribute (value_attribute.h) is the one body that applies them.
//
// The numeric conversions at a glance (every truncation saturates at the
// ends of the target's range and takes a NaN as 0, see
// base/number_conversion.h):
//
//           channel value       text parsed      getInt              also accepts
//   Bool    false below 0.5     toBool           1 or 0              -
//   Int32   plus 0.001, trunc.  atof, truncated  the value           Float, Double: getIntOrZero
//   Int64   plus 0.001, trunc.  toInt64          the low 32 bits     Int32; Float, Double: + 0.5
//   Float   nearest float       toFloat          half away from 0    Double (nearest); Int32
//   Double  the value           toDouble         half away from 0    Float, Int32
//   String  printed "%lf"       the text         through the text    WString
//   WString printed "%lf"       default charset  through the text    String
//
// A whole number taken "plus 0.001, truncated" stays itself. The buffer,
// date, time and timestamp keep the forms of NBXAttribute and
// NBXSingleChannelAttribute for channels and numbers, and accept only their
// own class. Every row accepts its own class, through the source's getValue.
//
// A row lists what differs from its defaults; the flags switch the template
// from the base forms to the row's own:
//   kNumeric       getInt and getDouble (toInt, toChannel) instead of
//                  parsing the text form
//   kHasChannel    getChannelValue and setChannelValue (toChannel,
//                  fromChannel) instead of 0.0 and only marking it defined
//   kHashes        getHashValue (hash) instead of throwing
//   kPrintsQuoted  print shows valueToString quoted with C escapes, also
//                  when undefined
//   kEmptyTextUndefines     the empty text makes the attribute undefined
//   kGetValueChecksDefined  getValue of an undefined attribute throws
// The read and key rules get the defined flag (the flag just read, for
// read), which only the date and time rows and the double's key use.
//
// Pure functions of values; any thread.
#ifndef OBJECT_ATTRIBUTE_VALUE_ATTRIBUTE_RULES_H
#define OBJECT_ATTRIBUTE_VALUE_ATTRIBUTE_RULES_H

#include "base/buffer.h"
#include "base/number_conversion.h"
#include "base/string.h"
#include "base/wstring.h"
#include "object/root/key.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"
#include "system/time/date.h"
#include "system/time/date_time_exception.h"
#include "system/time/time.h"
#include "system/time/timestamp.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

class NBXAttribute;

// Whether the source is an Int32, Int64, Float or Double attribute.
bool nbxIsNumericAttribute(const NBXAttribute& source);

template <class Value>
struct NBXValueRuleDefaults {
  static constexpr bool kNumeric = false;
  static constexpr bool kHasChannel = false;
  static constexpr bool kHashes = false;
  static constexpr bool kPrintsQuoted = false;
  static constexpr bool kEmptyTextUndefines = false;
  static constexpr bool kGetValueChecksDefined = true;

  static bool equal(const Value& a, const Value& b) { return a == b; }
  // A source of another class than the row's own: the value it gives, or
  // nothing when the class is not accepted.
  static std::optional<Value> convert(const NBXAttribute&) { return std::nullopt; }
};

// The defaults of the four number rows: shown in decimal or with "%f" and
// "%lf" (the NBXString constructors), the channel value and getDouble are
// the number as a double.
template <class Number>
struct NBXNumberRuleDefaults : NBXValueRuleDefaults<Number> {
  static constexpr bool kNumeric = true;
  static constexpr bool kHasChannel = true;
  static NBXString text(Number value) { return NBXString(value); }
  static double toChannel(Number value) { return static_cast<double>(value); }
};

// The defaults of the two text rows: a channel value of their own (the text
// as a number, a number printed as the text), a hash of their own, and
// print quoted.
template <class Text>
struct NBXTextRuleDefaults : NBXValueRuleDefaults<Text> {
  static constexpr bool kHasChannel = true;
  static constexpr bool kHashes = true;
  static constexpr bool kPrintsQuoted = true;
};

template <class Value>
struct NBXValueRules;

// A key of two parts: the tag, then the bytes of the text.
inline NBXKey nbxTaggedTextKey(const char* tag, const NBXString& text) {
  NBXKey key(tag);
  key.append(text.c_str(), text.length());
  return key;
}

// A key of two parts: the tag, then the number's 4 bytes (appendToKey).
template <class Number>
NBXKey nbxTaggedNumberKey(const char* tag, Number value) {
  NBXKey key(tag);
  NBXValueRules<Number>::appendToKey(key, value);
  return key;
}

// Half away from zero, in the arithmetic of the value's own type.
template <class Real>
int nbxRoundedToInt32(Real value) {
  const Real half = 0.5;
  return nbxTruncateToInt32(value >= 0 ? value + half : value - half);
}

template <>
struct NBXValueRules<bool> : NBXValueRuleDefaults<bool> {
  static constexpr bool kNumeric = true;
  static constexpr bool kHasChannel = true;
  static constexpr bool kGetValueChecksDefined = false;
  // A NaN is not below 0.5, so it gives true.
  static bool fromChannel(double value) { return !(value < 0.5); }
  static double toChannel(bool value) { return value ? 1.0 : 0.0; }
  static void parse(const NBXString& text, bool& value) { value = text.toBool(); }
  static int toInt(bool value) { return value ? 1 : 0; }
  static NBXString text(bool value) { return NBXString(value ? "True" : "False"); }
  static NBXKey key(bool value, bool) { return NBXKey(value ? "T" : "F"); }
  static void write(NBXPersistentOutputStream& out, bool value) { out.writeUInt8(value ? 1 : 0); }
  static void read(NBXPersistentInputStream& in, bool& value, bool) { value = in.readUInt8() != 0; }
};

template <>
struct NBXValueRules<int32_t> : NBXNumberRuleDefaults<int32_t> {
  static constexpr bool kHashes = true;
  static int32_t fromChannel(double value) { return nbxNudgedToInt32(value, 0.001); }
  static void parse(const NBXString& text, int32_t& value) {
    value = nbxTruncateToInt32(std::atof(text.c_str()));
  }
  static int toInt(int32_t value) { return value; }
  static std::optional<int32_t> convert(const NBXAttribute& source);
  // The 4 bytes as they lie in memory, as one key part.
  static void appendToKey(NBXKey& key, int32_t value) { key.appendInt32(value); }
  static NBXKey key(int32_t value, bool) { return nbxTaggedNumberKey("I32", value); }
  static int hash(int32_t value) { return value; }
  static void write(NBXPersistentOutputStream& out, int32_t value) { out.writeInt32(value); }
  static void read(NBXPersistentInputStream& in, int32_t& value, bool) { value = in.readInt32(); }
};

template <>
struct NBXValueRules<int64_t> : NBXNumberRuleDefaults<int64_t> {
  static int64_t fromChannel(double value) { return nbxNudgedToInt64(value, 0.001); }
  // The _atoi64 rules.
  static void parse(const NBXString& text, int64_t& value) { value = text.toInt64(); }
  static int toInt(int64_t value) { return nbxWrapToInt32(value); }
  static std::optional<int64_t> convert(const NBXAttribute& source);
  static NBXKey key(int64_t value, bool) { return NBXKey("AI64:" + text(value)); }
  static void write(NBXPersistentOutputStream& out, int64_t value) { out.writeInt64(value); }
  static void read(NBXPersistentInputStream& in, int64_t& value, bool) { value = in.readInt64(); }
};

template <>
struct NBXValueRules<float> : NBXNumberRuleDefaults<float> {
  static float fromChannel(double value) { return nbxToFloat(value); }
  static void parse(const NBXString& text, float& value) { value = text.toFloat(); }
  static int toInt(float value) { return nbxRoundedToInt32(value); }
  static std::optional<float> convert(const NBXAttribute& source);
  // The 4 bytes as they lie in memory, as one key part.
  static void appendToKey(NBXKey& key, float value) { key.appendFloat(value); }
  static NBXKey key(float value, bool) { return nbxTaggedNumberKey("F", value); }
  static void write(NBXPersistentOutputStream& out, float value) { out.writeFloat(value); }
  static void read(NBXPersistentInputStream& in, float& value, bool) { value = in.readFloat(); }
};

template <>
struct NBXValueRules<double> : NBXNumberRuleDefaults<double> {
  static double fromChannel(double value) { return value; }
  static void parse(const NBXString& text, double& value) { value = text.toDouble(); }
  static int toInt(double value) { return nbxRoundedToInt32(value); }
  static std::optional<double> convert(const NBXAttribute& source);
  // "Double", then the text shown, so an undefined value gives the part
  // "<undefined>".
  static NBXKey key(double value, bool defined);
  static void write(NBXPersistentOutputStream& out, double value) { out.writeDouble(value); }
  static void read(NBXPersistentInputStream& in, double& value, bool) { value = in.readDouble(); }
};

template <>
struct NBXValueRules<NBXString> : NBXTextRuleDefaults<NBXString> {
  static NBXString fromChannel(double value) { return NBXString(value); }
  static double toChannel(const NBXString& value) { return std::atof(value.c_str()); }
  static void parse(const NBXString& text, NBXString& value) { value = text; }
  static std::optional<NBXString> convert(const NBXAttribute& source);
  static NBXString text(const NBXString& value) { return value; }
  // One part: the text's bytes.
  static NBXKey key(const NBXString& value, bool) { return NBXKey(value); }
  // h = h * 8 + 3 * c over the signed bytes.
  static int hash(const NBXString& value) { return static_cast<int>(value.getHashValue()); }
  static void write(NBXPersistentOutputStream& out, const NBXString& value);
  static void read(NBXPersistentInputStream& in, NBXString& value, bool defined);
};

template <>
struct NBXValueRules<NBXWString> : NBXTextRuleDefaults<NBXWString> {
  static bool equal(const NBXWString& a, const NBXWString& b) { return a.compare(b) == 0; }
  static NBXWString fromChannel(double value) {
    NBXWString text;
    text.setDouble(value);
    return text;
  }
  static double toChannel(const NBXWString& value) { return value.toDouble(); }
  static void parse(const NBXString& text, NBXWString& value) { value = NBXWString(text); }
  static std::optional<NBXWString> convert(const NBXAttribute& source);
  // Both directions with the process default charset.
  static NBXString text(const NBXWString& value) { return value.toString(); }
  // One part: the bytes of the UTF-16 code units.
  static NBXKey key(const NBXWString& value, bool) {
    NBXKey key;
    key.assign(value.c_str());
    return key;
  }
  // h = h * 8 + 3 * u over the unsigned UTF-16 units.
  static int hash(const NBXWString& value);
  static void write(NBXPersistentOutputStream& out, const NBXWString& value);
  static void read(NBXPersistentInputStream& in, NBXWString& value, bool defined);
};

template <>
struct NBXValueRules<NBXBuffer> : NBXValueRuleDefaults<NBXBuffer> {
  // The text's own bytes, without hex decoding.
  static void parse(const NBXString& text, NBXBuffer& value) { value = NBXBuffer(text); }
  // The hex print of the bytes.
  static NBXString text(const NBXBuffer& value);
  // The tag alone, whatever the bytes.
  static NBXKey key(const NBXBuffer&, bool) { return NBXKey("Buffer"); }
  // One binary item.
  static void write(NBXPersistentOutputStream& out, const NBXBuffer& value) {
    out.writeBinary(value);
  }
  static void read(NBXPersistentInputStream& in, NBXBuffer& value, bool) { in.readBinary(value); }
};

// The date and time values travel and compare as their text; a parse that
// fails leaves the fields set before the failure.
template <class Value>
struct NBXDateTimeRules : NBXValueRuleDefaults<Value> {
  // The text as a string item.
  static void write(NBXPersistentOutputStream& out, const Value& value) {
    out.writeString(value.toString());
  }
  // An undefined attribute is written with the text of its stored value, and
  // the zero value's text is no valid date: a body whose flag is 0 may hold
  // a text that does not parse, which keeps the zero value. What this system
  // writes it reads back.
  static void read(NBXPersistentInputStream& in, Value& value, bool defined) {
    const NBXString text = in.readString();
    if (defined) {
      value.fromString(text);
      return;
    }
    try {
      value.fromString(text);
    } catch (const NBXDateTimeException&) {
      value = Value();
    }
  }
  static NBXString text(const Value& value) { return value.toString(); }
  static void parse(const NBXString& text, Value& value) { value.fromString(text); }
};

template <>
struct NBXValueRules<NBXDate> : NBXDateTimeRules<NBXDate> {
  static constexpr bool kEmptyTextUndefines = true;
  static NBXKey key(const NBXDate& value, bool) {
    return nbxTaggedTextKey("Date", value.toString());
  }
};

template <>
struct NBXValueRules<NBXTime> : NBXDateTimeRules<NBXTime> {
  static constexpr bool kGetValueChecksDefined = false;
  static NBXKey key(const NBXTime& value, bool) {
    return nbxTaggedTextKey("Time", value.toString());
  }
};

template <>
struct NBXValueRules<NBXTimestamp> : NBXDateTimeRules<NBXTimestamp> {
  static constexpr bool kGetValueChecksDefined = false;
  static NBXKey key(const NBXTimestamp& value, bool) {
    return nbxTaggedTextKey("Timestamp", value.toString());
  }
};

#endif
