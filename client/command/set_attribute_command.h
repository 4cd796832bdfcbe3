// QVSetAttributeCommand: sets one attribute of a scene node to a value. It
// follows the command pattern of client/command/command.h; its body after
// the object-body marker is the target, the attribute name and the value as
// an object item (class name and attribute body).
//
//   QVSetAttributeCommand set("Root/T/text", "string", new NBXAttributeWString(text));
//
// The command owns its value: a copy holds a clone of it, a read replaces it
// (deleting the old one) and refuses a null value. A command whose value is
// missing (default-made, or copied from a value whose clone is no
// attribute) writes a null object item and describes its value as "<null>".
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_SET_ATTRIBUTE_COMMAND_H
#define CLIENT_COMMAND_SET_ATTRIBUTE_COMMAND_H

#include "client/command/command_fields.h"
#include "client/command/command_with_target.h"
#include "object/attribute/attribute.h"

#include <memory>

class QVSetAttributeCommand : public QVCommandOf<QVSetAttributeCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVSetAttributeCommand";

  QVSetAttributeCommand() = default;
  // Takes value over.
  QVSetAttributeCommand(const NBXString& target, const NBXString& attributeName,
                        NBXAttribute* value)
      : QVCommandOf(target), attributeName_(attributeName), value_(value) {}
  QVSetAttributeCommand(const QVSetAttributeCommand& other);
  QVSetAttributeCommand& operator=(const QVSetAttributeCommand&) = delete;

  const NBXString& getAttributeName() const { return attributeName_; }
  // Null when missing.
  const NBXAttribute* getValue() const { return value_.get(); }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.target_);
    f.string(self.attributeName_);
    f.attribute(self.value_);
  }
  // "Set <target>:<attribute>=<value text>".
  NBXString toString() const override;

private:
  NBXString attributeName_;
  std::unique_ptr<NBXAttribute> value_;
};

#endif
