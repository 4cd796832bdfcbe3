// QVCommandListBeginEndBuilder: the command sink of the client. It decides
// when commands leave: per output channel it keeps a stack of open levels
// (begin/end pairs). With no level open, each command is wrapped in an
// action of its own and sent at once; with levels open, it goes into the
// innermost one, and the outermost end sends everything in one action.
//
//   client.beginImmediate(true);           // depth 0 -> 1: a top-level action
//   client.deleteNode("Root/T/a");
//   client.beginImmediate(true);           // depth 1 -> 2: a merged level
//   client.transactionBegin("t", false);
//   client.end();                          // merges into the top level, closing t
//   client.end();                          // sends one action of three commands
//
// Levels:
// - beginImmediate(nested) opens a level and returns the depth before it.
//   The first level of a channel (or any level begun with nested false) is a
//   top-level action, sent by its own end; a nested begin above it opens a
//   merged level, whose end moves its commands to the end of its parent's.
//   A merged level that began a transaction and did not end it gets a
//   transaction end before it merges (one flag per level: two begins and one
//   end leave none open, and a transaction begun in a parent and ended in a
//   child gives the parent one more end of its own when it merges).
// - end with nothing open does nothing. When the send of an end raises, the
//   level stays open and the failure reaches the caller (the client drops
//   a level too long for any packet: client/connection/client.h). A send
//   that lost the connection (a failed write) has discarded the levels with
//   it: the failure reaches the caller, or with silent errors on the end
//   returns as for a dropped send.
// - rollback(level) deletes the levels above depth level, unsent, and
//   answers true when it deleted none; flush(level) ends levels until the
//   depth is level at most and answers the depth. A negative level is above
//   every depth.
// - discardAll deletes the open levels of every channel (the client's close
//   and disconnect); levels still open when the builder dies die with it.
// - A flush stops early once operationHolds turns false (a client whose
//   connection the calling operation began on has ended): the levels left
//   are not this operation's to end.
//
// Channels: each thread has a current channel (setChannel; a thread that
// chose none uses the default channel), and every operation works on the
// calling thread's channel's levels. Channel 0 sends QVImmediateActions,
// every other channel QVChannelActions carrying it.
//
// Debug lines go to debugStream(), each only when isDebugEnabled() is true;
// so with tracing off nothing is formatted.
//
// Threads: the current channel is per thread. The levels, the default
// channel and the name counter are not locked: one thread at a time, or
// threads on different channels that the caller serialises.
#ifndef CLIENT_BUILDER_COMMAND_LIST_BEGIN_END_BUILDER_H
#define CLIENT_BUILDER_COMMAND_LIST_BEGIN_END_BUILDER_H

#include "client/builder/command_factory.h"
#include "system/sync/thread_data.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <unordered_map>
#include <vector>

class QVAction;

class QVCommandListBeginEndBuilder : public QVCommandFactory {
public:
  // Into the innermost level of the current channel, else sent at once in
  // an action of its own, which is deleted with the command whether or not
  // the send succeeds.
  void addCommand(QVCommand* command) override;

  virtual int32_t beginImmediate(bool nested);
  virtual void end();
  virtual bool rollback(int32_t level);
  virtual int32_t flush(int32_t level);

  // Sends one action to the server; raises when it cannot.
  virtual void sendAction(QVAction& action) = 0;
  virtual std::ostream& debugStream() = 0;
  virtual bool isDebugEnabled() = 0;

  // The number of open levels of the current channel.
  int32_t getDepth() const;
  void discardAll();
  // How many times discardAll ran: a change tells whoever counts levels it
  // opened that they are gone.
  uint64_t discardCount() const { return discards_; }
  // Sends clones of the action's commands in one level of their own, nested
  // in an open level; a command that cannot be cloned, or a null entry,
  // removes that level again (unsent) and raises.
  void replayAction(const QVAction& action);

  // The calling thread's channel; -1 returns it to the default channel.
  void setChannel(int32_t channel);
  int32_t currentChannel() const;
  // The channel the calling thread chose, -1 for none: what setChannel
  // takes to give a thread its choice back.
  int32_t chosenChannel() const;
  void setDefaultChannel(int32_t channel) { defaultChannel_ = channel; }
  // A QVChannelAction carrying the channel, a QVImmediateAction for 0.
  static std::unique_ptr<QVAction> newAction(int32_t channel);

protected:
  QVCommandListBeginEndBuilder() = default;
  ~QVCommandListBeginEndBuilder() = default;

private:
  // Bottom first.
  using Levels = std::vector<std::unique_ptr<QVAction>>;

  Levels& currentLevels() { return levels_[currentChannel()]; }
  // One debug line, only when debugging is on.
  template <class... Parts>
  void debugLine(const Parts&... parts);

  // An entry per channel used so far.
  std::unordered_map<int32_t, Levels> levels_;
  int32_t defaultChannel_ = 0;
  // Counts discardAll calls, so that an end can tell that its own send
  // discarded the levels.
  uint64_t discards_ = 0;
  // Per thread: the chosen channel plus 1, 0 for none.
  NBXThreadData channelSlot_;
};

#endif
