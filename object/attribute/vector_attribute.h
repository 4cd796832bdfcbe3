// NBXVectorAttribute: the common body of the fixed-size many-channel
// attributes (two-, three- and four-component float vectors, the colour and
// the integer pair): Count components of a value type with operator[], each
// a channel with its own defined bit.
//
// The layout names the channels, gives the alternative names that the
// name lookup also accepts, the key tag and the colour compatibility. From
// its own class the typed assignment merges the channels the source defines
// and keeps the others; from another many-channel class it takes the generic
// assignment of NBXMultiChannelAttribute when the layout allows it. Key: the
// tag, then the 4 bytes of each component in channel order. Stream body:
// the mask, then the components as float or int32 items.
//
// Threads: as NBXAttribute.
#ifndef OBJECT_ATTRIBUTE_VECTOR_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_VECTOR_ATTRIBUTE_H

#include "object/attribute/multi_channel_attribute.h"
#include "base/number_conversion.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <cstdint>
#include <cstring>

struct NBXVectorLayout {
  const char* keyTag;
  const char* names[4];
  // Also accepted by setChannelValueByName; null where there is none.
  const char* otherNames[4];
  bool colorCompatible;
  // Whether sources of other many-channel classes are accepted.
  bool acceptsOtherClasses;
};

// The component conversions of the two component types.
namespace nbx_vector_component {

inline void store(float& component, double value) { component = nbxToFloat(value); }
inline void store(int32_t& component, double value) { component = nbxNudgedToInt32(value, 0.001); }
inline void appendToKey(NBXKey& key, float component) { key.appendFloat(component); }
inline void appendToKey(NBXKey& key, int32_t component) { key.appendInt32(component); }
inline void write(NBXPersistentOutputStream& out, float component) { out.writeFloat(component); }
inline void write(NBXPersistentOutputStream& out, int32_t component) { out.writeInt32(component); }
inline void read(NBXPersistentInputStream& in, float& component) { component = in.readFloat(); }
inline void read(NBXPersistentInputStream& in, int32_t& component) { component = in.readInt32(); }

}  // namespace nbx_vector_component

template <class Value, int Count, const NBXVectorLayout* Layout>
class NBXVectorAttribute : public NBXMultiChannelAttribute {
public:
  NBXVectorAttribute() = default;
  NBXVectorAttribute(const NBXVectorAttribute&) = default;
  using NBXAttribute::operator=;

  void write(NBXPersistentOutputStream& out) const override {
    NBXMultiChannelAttribute::write(out);
    for (int channel = 0; channel < Count; ++channel) nbx_vector_component::write(out, value_[channel]);
  }

  void read(NBXPersistentInputStream& in) override {
    NBXMultiChannelAttribute::read(in);
    for (int channel = 0; channel < Count; ++channel) nbx_vector_component::read(in, value_[channel]);
  }

  int getChannelCount() const override { return Count; }

  NBXString getChannelName(int channel) const override {
    return isChannel(channel) ? NBXString(Layout->names[channel]) : NBXString();
  }

  double getChannelValue(int channel) const override {
    return isChannel(channel) ? value_[channel] : 0.0;
  }

  void setChannelValue(int channel, double value) override {
    if (!isChannel(channel)) return;
    nbx_vector_component::store(value_[channel], value);
    markDefined(channel);
  }

  // Exact names, with case; a name that matches nothing is ignored.
  void setChannelValueByName(const NBXString& name, double value) override {
    for (int channel = 0; channel < Count; ++channel) {
      const char* other = Layout->otherNames[channel];
      if (isName(name, Layout->names[channel]) || (other && isName(name, other))) {
        setChannelValue(channel, value);
        return;
      }
    }
  }

  bool isColorCompatible() const override { return Layout->colorCompatible; }

  bool assignTyped(const NBXAttribute& source) override {
    if (const auto* same = dynamic_cast<const NBXVectorAttribute*>(&source)) {
      mergeChannels(*same);
      return true;
    }
    return Layout->acceptsOtherClasses && NBXMultiChannelAttribute::assignTyped(source);
  }

  NBXKey getKey() const override {
    NBXKey key(Layout->keyTag);
    for (int channel = 0; channel < Count; ++channel) {
      nbx_vector_component::appendToKey(key, value_[channel]);
    }
    return key;
  }

  // No defined check.
  virtual const Value& getValue() const { return value_; }
  // Stores every component and marks every channel defined.
  virtual void setValue(const Value& value) {
    value_ = value;
    for (int channel = 0; channel < Count; ++channel) markDefined(channel);
  }

protected:
  // Each channel the source defines takes the source's component; the
  // others keep theirs.
  void mergeChannels(const NBXVectorAttribute& source) {
    for (int channel = 0; channel < Count; ++channel) {
      if (source.isChannelDefined(channel)) value_[channel] = source.value_[channel];
    }
    mergeDefined(source);
  }

private:
  static bool isChannel(int channel) { return channel >= 0 && channel < Count; }
  // The whole name, a NUL in it included.
  static bool isName(const NBXString& name, const char* channelName) {
    return static_cast<size_t>(name.length()) == std::strlen(channelName) &&
           std::memcmp(name.c_str(), channelName, name.length()) == 0;
  }

  Value value_;
};

#endif
