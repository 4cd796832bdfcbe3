// QVCommandListBuilder: whatever takes commands, one at a time, and owns
// each from then on: an action, and the client's begin/end levels. The
// factory methods that check their arguments and make the commands build on
// addCommand.
//
//   builder.addCommand(new QVDeleteNodeCommand("Root/T/old"));
//
// The destructor is protected and not virtual: a builder is never deleted
// through this interface.
//
// Threads: as the implementing class.
#ifndef CLIENT_ACTION_COMMAND_LIST_BUILDER_H
#define CLIENT_ACTION_COMMAND_LIST_BUILDER_H

class QVCommand;

class QVCommandListBuilder {
public:
  // Takes command over, null included where the builder allows it.
  virtual void addCommand(QVCommand* command) = 0;
  // Whether what the calling operation adds from now on can still reach the
  // connection it began on (client/connection/client_operation.h); always
  // true for a builder that sends nothing itself.
  virtual bool operationHolds() { return true; }

protected:
  QVCommandListBuilder() = default;
  QVCommandListBuilder(const QVCommandListBuilder&) = default;
  QVCommandListBuilder& operator=(const QVCommandListBuilder&) = default;
  ~QVCommandListBuilder() = default;
};

#endif
