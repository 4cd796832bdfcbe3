/*
 * Describes the immediate action to the reflection system and filters the commands of a merged
 * action, which notes transaction brackets by the dynamic type of each command before the base
 * stores it.
 */
#include "client/action/immediate_action.h"

#include "client/command/transaction_commands.h"
#include "client/class_definition.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"

const NBXClass* QVImmediateAction::getClass() const { return staticClass(); }

NBXClass* QVImmediateAction::staticClass() {
  static NBXClass* const descriptor =
      qvDefineClass("QVImmediateAction", NBXModifiers::kClass, QVAction::staticClass());
  return descriptor;
}

void QVMergedAction::addCommand(QVCommand* command) {
  if (!command) return;
  if (dynamic_cast<QVTransactionBeginCommand*>(command)) {
    // A flag, not a depth: after begin, begin, end it is false.
    inTransaction_ = true;
  } else if (dynamic_cast<QVTransactionEndCommand*>(command)) {
    inTransaction_ = false;
  }
  QVAction::addCommand(command);
}

static const NBXClassRegistration registerImmediateAction(&QVImmediateAction::staticClass);
