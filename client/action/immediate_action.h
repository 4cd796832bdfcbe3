// QVImmediateAction: the action of channel 0, written as "QVImmediateAction"
// with no channel item.
//
// QVMergedAction: the level a nested begin opens in the client; its commands
// move into the parent level when it ends, so it is never sent by itself
// (were it written, it would go out as "QVImmediateAction"). It skips null
// commands and remembers whether a transaction begin is open in it: a
// transaction begin sets the flag, a transaction end clears it.
//
// Threads: as QVAction.
#ifndef CLIENT_ACTION_IMMEDIATE_ACTION_H
#define CLIENT_ACTION_IMMEDIATE_ACTION_H

#include "client/action/action.h"

class QVImmediateAction : public virtual QVAction {
public:
  // "QVImmediateAction" (superclass "QVAction", modifiers 1).
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  int getChannel() const override { return 0; }
};

class QVMergedAction : public QVImmediateAction {
public:
  // Ignores null; tracks the transaction bracket, then appends.
  void addCommand(QVCommand* command) override;

  bool isInTransaction() const { return inTransaction_; }

private:
  bool inTransaction_ = false;
};

#endif
