/*
 * Adds a channel number behind the base's command list. write and read must keep the same order,
 * list first and channel second.
 */
#include "client/action/channel_action.h"

#include "client/class_definition.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

const NBXClass* QVChannelAction::getClass() const { return staticClass(); }

NBXClass* QVChannelAction::staticClass() {
  static NBXClass* const descriptor =
      qvDefineClass("QVChannelAction", NBXModifiers::kClass, QVAction::staticClass());
  return descriptor;
}

void QVChannelAction::write(NBXPersistentOutputStream& out) const {
  QVAction::write(out);
  out.writeInt32(channel_);
}

void QVChannelAction::read(NBXPersistentInputStream& in) {
  CommandList list = readCommandList(in);
  const int channel = in.readInt32();
  // Both stream reads are done by now. The channel is assigned last because adoptCommands can
  // still throw when it reserves room.
  adoptCommands(list);
  channel_ = channel;
}

static const NBXClassRegistration registerChannelAction(&QVChannelAction::staticClass);
