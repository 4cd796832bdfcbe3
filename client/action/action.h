// QVAction: the unit the client sends to the server, an ordered list of
// commands that the server executes together, written as one persistent
// object in the payload of an action packet.
//
//   QVChannelAction action;
//   action.setChannel(2);
//   action.addCommand(new QVDeleteNodeCommand("Root/T/old"));
//   out.writeObject(&action);
//
// Stream form after the class name ("QVChannelAction" or
// "QVImmediateAction"): the object-body marker, the number of entries as a
// uint32 item, one object item per entry (null for a null entry), and for a
// channel action the channel as an int32 item.
//
// The action owns its commands (null entries are allowed) and deletes them
// last first. A read is all or nothing: the list is read aside and only a
// complete body is handed to addCommand, after the commands already held;
// on a failure the commands read so far are deleted and the action stays as
// it was. Nothing is reserved from the count the peer sends. No command
// class can be created by name, so a read succeeds only for lists of null
// entries unless a creatable command class is registered.
//
// Threads: an action is used by one thread at a time.
#ifndef CLIENT_ACTION_ACTION_H
#define CLIENT_ACTION_ACTION_H

#include "client/action/command_list_builder.h"
#include "client/command/command.h"

#include <memory>
#include <vector>

class QVAction : public NBXPersistent, public QVCommandListBuilder {
public:
  QVAction() = default;
  QVAction(const QVAction&) = delete;
  QVAction& operator=(const QVAction&) = delete;
  // Deletes the commands, the last first.
  ~QVAction() override;

  // The "QVAction" descriptor (superclass "NBXPersistent", modifiers 1).
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  // Appends, null too.
  void addCommand(QVCommand* command) override;
  // Appends the source's commands in order and empties the source, which
  // deletes none of them; nothing when source is this action.
  void moveCommandsFrom(QVAction& source);

  int getCommandCount() const { return static_cast<int>(commands_.size()); }
  // index: 0 to getCommandCount() - 1; may be null.
  QVCommand* getCommand(int index) const { return commands_[index].get(); }

  // The server's output channel the commands are meant for.
  virtual int getChannel() const = 0;

  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;

protected:
  using CommandList = std::vector<std::unique_ptr<QVCommand>>;

  // The marker and the list, read aside; each object must be null or a
  // command.
  CommandList readCommandList(NBXPersistentInputStream& in);
  // Hands every entry to addCommand, in order.
  void adoptCommands(CommandList& list);

private:
  CommandList commands_;
};
#endif
