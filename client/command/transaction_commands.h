// The transaction commands: they bracket work into named transactions of
// the server. Begin, stop and roll name their transaction; end closes the
// innermost one. Each follows the command pattern of
// client/command/command.h; its wire class name is its class name.
//
// Bodies after the object-body marker:
//   QVTransactionBeginCommand   transaction name, flag (a uint8 item)
//   QVTransactionStopCommand    transaction name
//   QVTransactionRollCommand    transaction name
//   QVTransactionEndCommand     nothing
//
// A command list records a transaction without a name when the script gives
// none, so that the title's zone names it: applyZoneName fills an empty
// transaction name and keeps a given one.
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_TRANSACTION_COMMANDS_H
#define CLIENT_COMMAND_TRANSACTION_COMMANDS_H

#include "client/command/command_fields.h"

// The named transaction commands' base: never sent by itself, so it keeps
// QVCommand's descriptor and the throwing clone.
class QVTransactionBaseCommand : public QVCommandBody<QVTransactionBaseCommand, QVCommand> {
public:
  QVTransactionBaseCommand() = default;
  explicit QVTransactionBaseCommand(const NBXString& name) : name_(name) {}

  const NBXString& getTransactionName() const { return name_; }

  void applyZoneName(const NBXString& zone) override;

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.name_);
  }
  // "TransactionBase <name>".
  NBXString toString() const override;

protected:
  NBXString name_;
};

class QVTransactionBeginCommand
    : public QVCommandOf<QVTransactionBeginCommand, QVTransactionBaseCommand> {
public:
  static constexpr char kWireName[] = "QVTransactionBeginCommand";

  QVTransactionBeginCommand() = default;
  QVTransactionBeginCommand(const NBXString& name, bool flag) : QVCommandOf(name), flag_(flag) {}

  bool getFlag() const { return flag_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    QVTransactionBaseCommand::fields(self, f);
    f.flag(self.flag_);
  }
  // "TransactionBegin <name>".
  NBXString toString() const override;

private:
  bool flag_ = false;
};

class QVTransactionStopCommand
    : public QVCommandOf<QVTransactionStopCommand, QVTransactionBaseCommand> {
public:
  static constexpr char kWireName[] = "QVTransactionStopCommand";
  using QVCommandOf::QVCommandOf;
  // "TransactionStop <name>".
  NBXString toString() const override;
};

class QVTransactionRollCommand
    : public QVCommandOf<QVTransactionRollCommand, QVTransactionBaseCommand> {
public:
  static constexpr char kWireName[] = "QVTransactionRollCommand";
  using QVCommandOf::QVCommandOf;
  // "TransactionRoll <name>".
  NBXString toString() const override;
};

class QVTransactionEndCommand : public QVCommandOf<QVTransactionEndCommand> {
public:
  static constexpr char kWireName[] = "QVTransactionEndCommand";
  // "TransactionEnd".
  NBXString toString() const override;
};

#endif
