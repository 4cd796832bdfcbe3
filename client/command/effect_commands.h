// The commands on effects: create one below a parent, activate it, delete
// it. Each follows the command pattern of client/command/command.h; its wire
// class name is its class name.
//
// Bodies after the object-body marker:
//   QVCreateEffectCommand     effect type (a wide text, written as a type 11
//                             string item), effect name, target (the parent)
//   QVActivateEffectCommand   target
//   QVDeleteEffectCommand     target
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_EFFECT_COMMANDS_H
#define CLIENT_COMMAND_EFFECT_COMMANDS_H

#include "base/wstring.h"
#include "client/command/command_fields.h"
#include "client/command/command_with_target.h"

class QVCreateEffectCommand : public QVCommandOf<QVCreateEffectCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVCreateEffectCommand";

  QVCreateEffectCommand() = default;
  QVCreateEffectCommand(const NBXWString& effectType, const NBXString& effectName,
                        const NBXString& parent)
      : QVCommandOf(parent), effectType_(effectType), effectName_(effectName) {}

  const NBXWString& getEffectType() const { return effectType_; }
  const NBXString& getEffectName() const { return effectName_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.effectType_);
    f.string(self.effectName_);
    f.string(self.target_);
  }
  // "Create effect <type> as <parent>/<name>".
  NBXString toString() const override;

private:
  NBXWString effectType_;
  NBXString effectName_;
};

class QVActivateEffectCommand : public QVCommandOf<QVActivateEffectCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVActivateEffectCommand";
  using QVCommandOf::QVCommandOf;
  // "ActivateEffect <target>".
  NBXString toString() const override;
};

class QVDeleteEffectCommand : public QVCommandOf<QVDeleteEffectCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVDeleteEffectCommand";
  using QVCommandOf::QVCommandOf;
  // "DeleteEffect <target>".
  NBXString toString() const override;
};

#endif
