// NBXTargetAddress: the address of a node or effect in the graphics server's
// scene, a path of name components such as Root, a title's group node, then
// a child.
//
// Its text form joins the components with "/", with no leading or trailing
// "/"; parsing splits at every "/" and drops empty components, so /a//b/ and
// a/b are the same address. Components are compared byte for byte.
//
//   NBXTargetAddress address;
//   address.insertPath("Root/T1", address.end());
//   address.appendName("text");
//   address.toString();  // Root/T1/text
//
// A value: one thread at a time.
#ifndef OBJECT_ROOT_TARGET_ADDRESS_H
#define OBJECT_ROOT_TARGET_ADDRESS_H

#include "base/exception.h"
#include "base/string.h"

#include <iosfwd>
#include <list>

class NBXTargetAddress {
public:
  using Position = std::list<NBXString>::const_iterator;

  Position begin() const { return names_.begin(); }
  Position end() const { return names_.end(); }
  int size() const { return static_cast<int>(names_.size()); }
  bool isEmpty() const { return names_.empty(); }

  // Inserts the components of text, in order, before position.
  void insertPath(const NBXString& text, Position position);
  // With split, the components of text go in front; without, text goes in
  // front as one component (which may hold "/") unless it is empty.
  void prependPath(const NBXString& text, bool split);
  void appendAddress(const NBXTargetAddress& other);
  // Nothing for the empty name.
  void appendName(const NBXString& name);

  NBXString toString() const;
  // The first and last components, and a copy of the whole address, raise
  // NBXEmptyTargetAddressException for the empty address.
  NBXString getFirstName() const;
  NBXString getLastName() const;
  NBXTargetAddress copy() const;
  // Nothing for the empty address.
  void removeFirstName();
  void removeLastName();

  // True when other's last component is this address's last one and other's
  // other components appear in this address in the same order, not
  // necessarily next to each other: a/b/c ends with b/c and a/c, not with b.
  bool endsWith(const NBXTargetAddress& other) const;

private:
  void checkNotEmpty() const;

  std::list<NBXString> names_;
};

std::ostream& operator<<(std::ostream& out, const NBXTargetAddress& address);

class NBXEmptyTargetAddressException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

#endif
