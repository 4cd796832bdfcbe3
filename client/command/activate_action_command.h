// QVActivateActionCommand: starts a named action of the scene on a target,
// in a zone. It follows the command pattern of client/command/command.h; its
// body after the object-body marker is the action name, the zone name, the
// flag (a uint8 item) and the target.
//
// A command list records it with an empty zone and target, which the title
// supplies when it re-sends the list: applyZoneName fills an empty zone name
// and keeps a given one.
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_ACTIVATE_ACTION_COMMAND_H
#define CLIENT_COMMAND_ACTIVATE_ACTION_COMMAND_H

#include "client/command/command_fields.h"
#include "client/command/command_with_target.h"

class QVActivateActionCommand
    : public QVCommandOf<QVActivateActionCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVActivateActionCommand";

  QVActivateActionCommand() = default;
  QVActivateActionCommand(const NBXString& actionName, const NBXString& zoneName, bool flag,
                          const NBXString& target)
      : QVCommandOf(target), actionName_(actionName), zoneName_(zoneName), flag_(flag) {}

  const NBXString& getActionName() const { return actionName_; }
  const NBXString& getZoneName() const { return zoneName_; }
  bool getFlag() const { return flag_; }

  void applyZoneName(const NBXString& zone) override;

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.actionName_);
    f.string(self.zoneName_);
    f.flag(self.flag_);
    f.string(self.target_);
  }
  // "ActivateAction <action> on <target>".
  NBXString toString() const override;

private:
  NBXString actionName_;
  NBXString zoneName_;
  bool flag_ = false;
};

#endif
