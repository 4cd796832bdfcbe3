// NBXAttribute: a typed value that may be undefined, the data that commands,
// reflected calls, COM arguments and remote object access pass around.
//
// Every attribute says whether it is defined, shows itself as text and takes
// a value from text, takes its value from an attribute of another type
// (fromAttribute: the typed assignment when the target accepts the source's
// class, else through the source's text), presents itself as numbered
// channels of doubles, gives a byte-string key and travels in persistent
// streams under its class name. Setting an attribute undefined clears only
// its defined state: the stored value stays, and streams and keys carry it.
//
//   NBXAttributeInt32 count;
//   count.fromString("12.9");           // defined, 12
//   NBXAttributeString text;
//   text = count;                        // "12", through the text form
//
// The virtual operations are declared in the order of the class's slots.
// Threads: an attribute holds no lock and is used by one thread at a time.
//
// Members in other files: attribute_class.cpp (the reflected definition of
// NBXAttribute: staticClass and its methods).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_H

#include "base/string.h"
#include "object/root/key.h"
#include "object/root/persistent.h"

#include <iosfwd>

class NBXAttribute : public NBXPersistent {
public:
  // The text of an undefined attribute, and the text that makes one undefined.
  static const char* const kUndefinedText;

  NBXAttribute() = default;
  NBXAttribute(const NBXAttribute&) = default;
  // fromAttribute; nothing when source is this attribute.
  NBXAttribute& operator=(const NBXAttribute& source);

  const NBXClass* getClass() const override;
  // Throws NBXAttributeGetHashValueNotImplementedException unless the class
  // hashes.
  int getHashValue() const override;
  // kUndefinedText when not defined, else valueToString.
  NBXString toString() const override;

  virtual bool isDefined() const = 0;
  // Clears the defined state only; the value stays.
  virtual void setUndefined() = 0;
  // Same defined state and same most derived class.
  virtual bool equals(const NBXAttribute& other) const;
  virtual double getDoubleOrZero() const;
  virtual int getChannelCount() const = 0;
  // Empty.
  virtual NBXString getChannelName(int channel) const;
  // 0.0.
  virtual double getChannelValue(int channel) const;
  virtual void setChannelValue(int channel, double value) = 0;
  // setChannelValue (0, value), whatever the name.
  virtual void setChannelValueByName(const NBXString& name, double value);
  virtual bool isChannelDefined(int channel) const = 0;
  virtual bool isColorCompatible() const;
  // Writes toString.
  virtual void print(std::ostream& out) const;
  // Takes the value of a source whose class this class accepts and returns
  // true; returns false, changing nothing, for any other source.
  virtual bool assignTyped(const NBXAttribute& source) = 0;
  virtual NBXKey getKey() const = 0;
  // The text of the stored value, defined or not.
  virtual NBXString valueToString() const = 0;
  // NBXString::toInt and toDouble of toString.
  virtual int getInt() const;
  virtual double getDouble() const;
  // Stores the value the text gives and makes it defined.
  virtual void valueFromString(const NBXString& text) = 0;

  // Throws NBXUndefinedAttributeValue when not defined.
  void checkDefined() const;
  // kUndefinedText (byte for byte) makes the attribute undefined; any other
  // text goes to valueFromString.
  void fromString(const NBXString& text);
  // An undefined source makes this undefined; else assignTyped, else
  // fromString of the source's toString.
  void fromAttribute(const NBXAttribute& source);
  int getIntOrZero() const;
  // getKey when defined, else the one-part key kUndefinedText.
  NBXKey getKeyOrUndefined() const;

  // The "NBXAttribute" descriptor.
  static NBXClass* staticClass();
};

std::ostream& operator<<(std::ostream& out, const NBXAttribute& attribute);

#endif
