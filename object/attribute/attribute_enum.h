// NBXAttributeEnum: a single-channel attribute whose value is an id of one
// enumeration (NBXEnumDescriptor), shown and parsed by the id's name.
//
// Every way of setting it admits only ids the descriptor has, except the id
// taken from an enumeration of the same name and the id read from a stream
// (stored, then tested). Parsing takes a value name, else a number (an
// integer as it is, any other number plus 0.5, truncated). Key: the one part
// "AEnum:" and the id. Hash: the id. Equality compares ids, not descriptors.
// Stream body: the flag, the descriptor's name as a string item, the id as an
// int32 item. The enumeration classes of the animation model derive from it
// over a descriptor each, with their own clone and class descriptor; this
// class is not creatable by name and not cloneable.
//
//   NBXAttributeEnum mode(&interpolation);
//   mode.fromString("SMOOTH");   // id 1
//
// Threads: as NBXAttribute; the descriptor is shared read-only.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_ENUM_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_ENUM_H

#include "object/root/enum_descriptor.h"
#include "object/attribute/single_channel_attribute.h"

class NBXAttributeEnum : public NBXSingleChannelAttribute {
public:
  // Id 0, undefined. The descriptor is not owned and outlives the attribute.
  explicit NBXAttributeEnum(const NBXEnumDescriptor* descriptor) : descriptor_(descriptor) {}
  // Defined; throws NBXEnumIDNotFoundException for an id the descriptor lacks.
  NBXAttributeEnum(const NBXEnumDescriptor* descriptor, int id);
  NBXAttributeEnum(const NBXAttributeEnum&) = default;
  // fromAttribute: the descriptor stays.
  NBXAttributeEnum& operator=(const NBXAttributeEnum& source);
  using NBXAttribute::operator=;

  const NBXClass* getClass() const override { return staticClass(); }
  int getHashValue() const override { return id_; }
  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool equals(const NBXAttribute& other) const override;
  double getChannelValue(int) const override { return id_; }
  // The id value plus 0.5, truncated (a whole number as it is), when the descriptor has it; else
  // nothing changes.
  void setChannelValue(int channel, double value) override;
  bool assignTyped(const NBXAttribute& source) override;
  NBXKey getKey() const override;
  NBXString valueToString() const override { return descriptor_->nameForId(id_); }
  void valueFromString(const NBXString& text) override;

  // Throws NBXUndefinedAttributeValue when undefined.
  int getValue() const;
  // Throws NBXEnumIDNotFoundException, changing nothing, for an id the
  // descriptor lacks.
  void setValue(int id);
  const NBXEnumDescriptor* getDescriptor() const { return descriptor_; }

  static NBXClass* staticClass();

private:
  // Stores the id and marks the attribute defined when the descriptor has
  // it; returns whether it did.
  bool setKnownId(int id);

  int32_t id_ = 0;
  const NBXEnumDescriptor* descriptor_;
};

#endif
