// NBXValueAttribute: the one body of the attributes that hold a single value
// with a defined flag: Bool, Int32, Int64, Float, Double, String, WString,
// Buffer, Date, Time and Timestamp. A concrete class derives from it with
// itself and its value type, and adds only its constructors and its class
// descriptor:
//
//   class NBXAttributeInt32 : public NBXValueAttribute<NBXAttributeInt32, int32_t> {
//   public:
//     // Explicit (int value), defined.
//     using NBXValueAttribute::NBXValueAttribute;
//     using NBXValueAttribute::operator=;
//     static NBXClass* staticClass();
//   };
//
// A class that has a constructor from a value inherits it, as above; one
// that has none (Int64, Date, Time, Timestamp) does not.
//
// What differs between the classes is the row of their value type in
// value_attribute_rules.h; the descriptors (names, primitive flags, factories)
// are the table in attribute_class.cpp.
//
// The body: the copy constructor and clone (NBXConcreteAttribute) keep value
// and flag; assignment
// from the same class copies both, from a raw value stores it and marks it
// defined, from any other attribute is fromAttribute. The stream body is the
// flag, then the value (also when undefined). Equality adds equal values to
// the base test. The typed assignment accepts the class itself (through the
// source's getValue) and the classes the row converts, and stores through
// setValue, so an accepted source leaves the attribute defined. getValue and
// setValue are the last two virtual slots, in that order.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_VALUE_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_VALUE_ATTRIBUTE_H

#include "object/attribute/concrete_attribute.h"
#include "object/attribute/single_channel_attribute.h"
#include "object/attribute/value_attribute_rules.h"

#include <type_traits>

template <class Derived, class Value>
class NBXValueAttribute : public NBXConcreteAttribute<Derived, NBXSingleChannelAttribute> {
  using Rules = NBXValueRules<Value>;
  using Base = NBXConcreteAttribute<Derived, NBXSingleChannelAttribute>;

public:
  // Numbers by value, every other value by const reference.
  using ValueArgument = std::conditional_t<std::is_arithmetic_v<Value>, Value, const Value&>;

  NBXValueAttribute() = default;
  // Defined.
  explicit NBXValueAttribute(ValueArgument value) : Base(true), value_(value) {}
  NBXValueAttribute(const NBXValueAttribute&) = default;
  NBXValueAttribute& operator=(const NBXValueAttribute& other) {
    value_ = other.value_;
    this->copyDefinedFrom(other);
    return *this;
  }
  Derived& operator=(ValueArgument value) {
    setValue(value);
    return static_cast<Derived&>(*this);
  }
  using NBXAttribute::operator=;

  int getHashValue() const override {
    if constexpr (Rules::kHashes) {
      return Rules::hash(value_);
    } else {
      return NBXSingleChannelAttribute::getHashValue();
    }
  }

  void write(NBXPersistentOutputStream& out) const override {
    NBXSingleChannelAttribute::write(out);
    Rules::write(out, value_);
  }

  void read(NBXPersistentInputStream& in) override {
    NBXSingleChannelAttribute::read(in);
    Rules::read(in, value_, this->isDefined());
  }

  bool equals(const NBXAttribute& other) const override {
    return NBXAttribute::equals(other) &&
           Rules::equal(value_, static_cast<const NBXValueAttribute&>(other).value_);
  }

  double getChannelValue(int channel) const override {
    if constexpr (Rules::kHasChannel) {
      return Rules::toChannel(value_);
    } else {
      return NBXSingleChannelAttribute::getChannelValue(channel);
    }
  }

  // Any channel number.
  void setChannelValue(int channel, double value) override {
    if constexpr (Rules::kHasChannel) {
      setValue(Rules::fromChannel(value));
    } else {
      NBXSingleChannelAttribute::setChannelValue(channel, value);
    }
  }

  void print(std::ostream& out) const override {
    if constexpr (Rules::kPrintsQuoted) {
      valueToString().writeQuoted(out);
    } else {
      NBXSingleChannelAttribute::print(out);
    }
  }

  bool assignTyped(const NBXAttribute& source) override {
    if (const auto* same = dynamic_cast<const Derived*>(&source)) {
      setValue(same->getValue());
      return true;
    }
    const std::optional<Value> converted = Rules::convert(source);
    if (!converted) return false;
    setValue(*converted);
    return true;
  }

  NBXKey getKey() const override { return Rules::key(value_, this->isDefined()); }
  NBXString valueToString() const override { return Rules::text(value_); }

  int getInt() const override {
    if constexpr (Rules::kNumeric) {
      return Rules::toInt(value_);
    } else {
      return NBXSingleChannelAttribute::getInt();
    }
  }

  double getDouble() const override {
    if constexpr (Rules::kNumeric) {
      return Rules::toChannel(value_);
    } else {
      return NBXSingleChannelAttribute::getDouble();
    }
  }

  // A parse that fails passes on with the flag unchanged.
  void valueFromString(const NBXString& text) override {
    if (Rules::kEmptyTextUndefines && text.isEmpty()) {
      this->setUndefined();
      return;
    }
    Rules::parse(text, value_);
    this->setDefined();
  }

  virtual ValueArgument getValue() const {
    if constexpr (Rules::kGetValueChecksDefined) this->checkDefined();
    return value_;
  }

  virtual void setValue(ValueArgument value) {
    value_ = value;
    this->setDefined();
  }

private:
  Value value_{};
};

#endif
