// NBXVectorAttribute: the one body of the fixed-size many-channel
// attributes (two-, three- and four-component float vectors, the colour and
// the integer pair): the components of a value type with operator[], each a
// channel with its own defined bit. A concrete class derives from it with
// itself, its value type and its row of the layout table below, and adds
// only its constructors and its class descriptor (the table in
// attribute_class.cpp):
//
//   class NBXAttributeVec2f
//       : public NBXVectorAttribute<NBXAttributeVec2f, NBXVec2f, kNBXVec2fLayout> {
//   public:
//     using NBXVectorAttribute::operator=;
//     static NBXClass* staticClass();
//   };
//
// A class that has the constructor from text inherits it (Vec3f, Color);
// the others do not. The layout counts and names the channels, gives the
// alternative names that the name lookup also accepts, the key tag, the
// colour compatibility and whether other many-channel classes are accepted.
// A component takes channel values and travels on streams as the value
// attribute of its type does (the float and int32_t rows of
// value_attribute_rules.h). clone and getClass are NBXConcreteAttribute's.
//
// Every channel is 0 and undefined after default construction. From its own
// class the assignment and the typed assignment merge the channels the
// source defines and keep the others; from another many-channel class the
// typed assignment is the generic one of NBXMultiChannelAttribute when the
// layout allows it. Assignment from a raw value stores every component and
// marks every channel defined. Key: the tag, then the 4 bytes of each
// component in channel order. Stream body: the mask, then the components as
// float or int32 items.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_VECTOR_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_VECTOR_ATTRIBUTE_H

#include "object/attribute/concrete_attribute.h"
#include "object/attribute/multi_channel_attribute.h"
#include "object/attribute/value_attribute_rules.h"

#include <cstring>
#include <type_traits>
#include <utility>

struct NBXVectorLayout {
  // The number of components, 2 to 4.
  int count;
  const char* keyTag;
  const char* names[4];
  // Also accepted by setChannelValueByName; null where there is none.
  const char* otherNames[4];
  bool colorCompatible;
  // Whether sources of other many-channel classes are accepted.
  bool acceptsOtherClasses;
};

// The layouts of the five classes.
inline constexpr NBXVectorLayout kNBXVec2fLayout = {2, "2f", {"X", "Y"}, {}, false, true};
inline constexpr NBXVectorLayout kNBXVec3fLayout = {3, "3f", {"X", "Y", "Z"}, {}, true, true};
inline constexpr NBXVectorLayout kNBXVec4fLayout = {
    4, "4f", {"X", "Y", "Z", "W"}, {"R", "G", "B", "A"}, true, true};
inline constexpr NBXVectorLayout kNBXColorLayout = {4, "C", {"R", "G", "B", "A"}, {}, true, true};
inline constexpr NBXVectorLayout kNBXVec2sLayout = {2, "2s", {"X", "Y"}, {}, false, false};

template <class Derived, class Value, const NBXVectorLayout& Layout>
class NBXVectorAttribute : public NBXConcreteAttribute<Derived, NBXMultiChannelAttribute> {
  using Component = std::remove_reference_t<decltype(std::declval<Value&>()[0])>;
  using ComponentRules = NBXValueRules<Component>;

public:
  NBXVectorAttribute() = default;
  // Zeros, then fromString (text).
  explicit NBXVectorAttribute(const NBXString& text) { this->fromString(text); }
  NBXVectorAttribute(const NBXVectorAttribute&) = default;
  NBXVectorAttribute& operator=(const NBXVectorAttribute& other) {
    mergeChannels(other);
    return *this;
  }
  Derived& operator=(const Value& value) {
    setValue(value);
    return static_cast<Derived&>(*this);
  }
  using NBXAttribute::operator=;

  void write(NBXPersistentOutputStream& out) const override {
    NBXMultiChannelAttribute::write(out);
    for (int channel = 0; channel < Layout.count; ++channel) {
      ComponentRules::write(out, value_[channel]);
    }
  }

  void read(NBXPersistentInputStream& in) override {
    NBXMultiChannelAttribute::read(in);
    // The defined flag matters to no number's read.
    for (int channel = 0; channel < Layout.count; ++channel) {
      ComponentRules::read(in, value_[channel], true);
    }
  }

  int getChannelCount() const override { return Layout.count; }

  NBXString getChannelName(int channel) const override {
    return isChannel(channel) ? NBXString(Layout.names[channel]) : NBXString();
  }

  double getChannelValue(int channel) const override {
    return isChannel(channel) ? value_[channel] : 0.0;
  }

  void setChannelValue(int channel, double value) override {
    if (!isChannel(channel)) return;
    value_[channel] = ComponentRules::fromChannel(value);
    this->markDefined(channel);
  }

  // Exact names, with case; a name that matches nothing is ignored.
  void setChannelValueByName(const NBXString& name, double value) override {
    for (int channel = 0; channel < Layout.count; ++channel) {
      const char* other = Layout.otherNames[channel];
      if (isName(name, Layout.names[channel]) || (other && isName(name, other))) {
        setChannelValue(channel, value);
        return;
      }
    }
  }

  bool isColorCompatible() const override { return Layout.colorCompatible; }

  bool assignTyped(const NBXAttribute& source) override {
    if (const auto* same = dynamic_cast<const NBXVectorAttribute*>(&source)) {
      mergeChannels(*same);
      return true;
    }
    return Layout.acceptsOtherClasses && NBXMultiChannelAttribute::assignTyped(source);
  }

  NBXKey getKey() const override {
    NBXKey key(Layout.keyTag);
    for (int channel = 0; channel < Layout.count; ++channel) {
      ComponentRules::appendToKey(key, value_[channel]);
    }
    return key;
  }

  // No defined check.
  virtual const Value& getValue() const { return value_; }
  // Stores every component and marks every channel defined.
  virtual void setValue(const Value& value) {
    value_ = value;
    for (int channel = 0; channel < Layout.count; ++channel) this->markDefined(channel);
  }

private:
  // Each channel the source defines takes the source's component; the
  // others keep theirs.
  void mergeChannels(const NBXVectorAttribute& source) {
    for (int channel = 0; channel < Layout.count; ++channel) {
      if (source.isChannelDefined(channel)) value_[channel] = source.value_[channel];
    }
    this->mergeDefined(source);
  }

  static bool isChannel(int channel) { return channel >= 0 && channel < Layout.count; }
  // The whole name, a NUL in it included.
  static bool isName(const NBXString& name, const char* channelName) {
    return static_cast<size_t>(name.length()) == std::strlen(channelName) &&
           std::memcmp(name.c_str(), channelName, name.length()) == 0;
  }

  Value value_;
};

#endif
