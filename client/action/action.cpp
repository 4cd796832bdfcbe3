/*
 * Keeps an ordered list of owned commands and carries it through the persistent streams. Reading
 * has two stages, readCommandList and then adoptCommands, so that a derived class can read further
 * items between them before anything in the action changes. Adopted commands pass through the
 * virtual addCommand, so an override sees each of them. moveCommandsFrom transfers the pointers
 * directly and does not call it.
 */
#include "client/action/action.h"

#include "client/class_definition.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <iterator>

// A vector does not promise an order for destroying its elements, so they are popped one by one.
QVAction::~QVAction() {
  while (!commands_.empty()) commands_.pop_back();
}

const NBXClass* QVAction::getClass() const { return staticClass(); }

NBXClass* QVAction::staticClass() {
  static NBXClass* const descriptor =
      qvDefineClass("QVAction", NBXModifiers::kClass, NBXPersistent::staticClass());
  return descriptor;
}

void QVAction::addCommand(QVCommand* command) {
  // Owned before the list grows: if push_back throws, the command is deleted, not leaked.
  std::unique_ptr<QVCommand> owned(command);
  commands_.push_back(std::move(owned));
}

void QVAction::moveCommandsFrom(QVAction& source) {
  if (&source == this) return;
  // With the room reserved, the moves below cannot throw, so a failed allocation leaves both lists
  // intact.
  commands_.reserve(commands_.size() + source.commands_.size());
  std::move(source.commands_.begin(), source.commands_.end(), std::back_inserter(commands_));
  // Moving leaves null entries behind, which would still be counted and written as null commands.
  source.commands_.clear();
}

void QVAction::write(NBXPersistentOutputStream& out) const {
  NBXPersistent::write(out);
  out.writeUInt32(static_cast<unsigned int>(commands_.size()));
  for (const auto& command : commands_) out.writeObject(command.get());
}

void QVAction::read(NBXPersistentInputStream& in) {
  CommandList list = readCommandList(in);
  adoptCommands(list);
}

QVAction::CommandList QVAction::readCommandList(NBXPersistentInputStream& in) {
  NBXPersistent::read(in);
  CommandList list;
  for (unsigned int count = in.readUInt32(); count > 0; --count) {
    std::unique_ptr<QVCommand> command(in.readObjectAs<QVCommand>());
    list.push_back(std::move(command));
  }
  return list;
}

void QVAction::adoptCommands(CommandList& list) {
  // Room first, so that no append below can fail.
  commands_.reserve(commands_.size() + list.size());
  for (auto& command : list) addCommand(command.release());
}

static const NBXClassRegistration registerAction(&QVAction::staticClass);
