/*
 * Fills in missing transaction names, gives the transaction commands their texts, and registers
 * the four that can be sent.
 */
#include "client/command/transaction_commands.h"

#include "object/reflection/class_registration.h"

void QVTransactionBaseCommand::applyZoneName(const NBXString& zone) {
  // With zone "main", an empty name becomes "main" and "intro" stays "intro". Once a name is
  // filled, a later call with another zone changes nothing.
  if (name_.isEmpty()) name_ = zone;
}

NBXString QVTransactionBaseCommand::toString() const {
  return NBXString::format("TransactionBase %s", name_.c_str());
}

NBXString QVTransactionBeginCommand::toString() const {
  return NBXString::format("TransactionBegin %s", name_.c_str());
}

NBXString QVTransactionStopCommand::toString() const {
  return NBXString::format("TransactionStop %s", name_.c_str());
}

NBXString QVTransactionRollCommand::toString() const {
  return NBXString::format("TransactionRoll %s", name_.c_str());
}

NBXString QVTransactionEndCommand::toString() const { return "TransactionEnd"; }

// The base class has no registration of its own, since it is never sent by itself.
static const NBXClassRegistration registerTransactionBegin(&QVTransactionBeginCommand::staticClass);
static const NBXClassRegistration registerTransactionStop(&QVTransactionStopCommand::staticClass);
static const NBXClassRegistration registerTransactionRoll(&QVTransactionRollCommand::staticClass);
static const NBXClassRegistration registerTransactionEnd(&QVTransactionEndCommand::staticClass);
