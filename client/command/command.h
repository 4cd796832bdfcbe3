// QVCommand: one operation the client asks of the graphics server, written
// as an object item of a persistent stream inside an action. The server
// knows the operation by the class name in front of the body, so every
// concrete command's class name is part of the wire protocol.
//
// A command is made by the builder's factory methods or the COM command
// list and handed to a builder or an action, which owns it from then on. A
// title that re-sends a recorded command list sends clones and adapts them
// with applyNodePrefix (its node path) and applyZoneName (its zone).
//
// THE COMMAND PATTERN. A concrete command declares its fields once, as a
// list in wire order, and derives its stream body, its read, its clone and
// its class descriptor from that list through QVCommandOf (see
// client/command/command_fields.h). By hand it writes only its describe text
// (toString, one NBXString::format call that the compiler checks), and the
// constructors and hooks that are its own:
//
//   class QVRenameTargetCommand
//       : public QVCommandOf<QVRenameTargetCommand, QVCommandWithTarget> {
//   public:
//     static constexpr char kWireName[] = "QVRenameTargetCommand";
//     QVRenameTargetCommand() = default;
//     QVRenameTargetCommand(const NBXString& target, const NBXString& newName)
//         : QVCommandOf(target), newName_(newName) {}
//
//     // The body after the object-body marker, item by item.
//     template <class Self, class Fields>
//     static void fields(Self& self, Fields& f) {
//       f.string(self.target_);
//       f.string(self.newName_);
//     }
//     NBXString toString() const override;      // "Rename %s to %s"
//
//   private:
//     NBXString newName_;
//   };
//
//   static const NBXClassRegistration registerRename(&QVRenameTargetCommand::staticClass);
//
// Rules of the pattern:
// - fields lists the whole body after the marker, base fields included, in
//   wire order; the call names the item kind, so the wire type is visible
//   where the field is listed (f.string of an NBXWString is type 11,
//   f.wstring type 14, f.flag a uint8 item). Self is const when writing.
// - A command whose base lists fields begins its list with the base's
//   (QVTransactionBaseCommand::fields(self, f)); one that adds none declares
//   no list and inherits the base's. QVCommand's list is empty, and
//   QVCommandWithTarget's is the target alone.
// - An intermediate base that is never sent by itself derives from
//   QVCommandBody instead: it gets write and read, but keeps QVCommand's
//   class and the throwing clone.
// - Each concrete class is registered under kWireName, superclass
//   "QVCommand", modifiers 8, without a constructor: no command can be
//   created by class name, and read fills a command that already exists.
//
// Threads: a command is used by one thread at a time.
#ifndef CLIENT_COMMAND_COMMAND_H
#define CLIENT_COMMAND_COMMAND_H

#include "object/root/persistent.h"

class QVCommand : public NBXPersistent {
public:
  // The "QVCommand" descriptor (superclass "NBXPersistent", modifiers 1).
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  // No effect here.
  virtual void applyNodePrefix(const NBXString& prefix);
  virtual void applyZoneName(const NBXString& zone);

  // No fields: the body is the object-body marker alone.
  template <class Self, class Fields>
  static void fields(Self&, Fields&) {}
};

#endif
