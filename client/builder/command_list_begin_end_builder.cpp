#include "client/builder/command_list_begin_end_builder.h"

#include "base/exception.h"
#include "client/action/channel_action.h"
#include "client/action/immediate_action.h"
#include "client/command/transaction_commands.h"

#include <ostream>

namespace {

// Levels are compared with the depth as unsigned 64-bit numbers, so a
// negative level lies above every depth.
uint64_t asDepth(int32_t level) { return static_cast<uint64_t>(static_cast<int64_t>(level)); }

}  // namespace

template <class... Parts>
void QVCommandListBeginEndBuilder::debugLine(const Parts&... parts) {
  if (!isDebugEnabled()) return;
  std::ostream& out = debugStream();
  (out << ... << parts);
  out << std::endl;
}

void QVCommandListBeginEndBuilder::addCommand(QVCommand* command) {
  // Held here so that the command is deleted if finding the levels or creating an action raises.
  std::unique_ptr<QVCommand> owned(command);
  const int32_t channel = currentChannel();
  Levels& levels = levels_[channel];
  if (!levels.empty()) {
    levels.back()->addCommand(owned.release());
    return;
  }
  const std::unique_ptr<QVAction> action = newAction(channel);
  action->addCommand(owned.release());
  sendAction(*action);
}

int32_t QVCommandListBeginEndBuilder::beginImmediate(bool nested) {
  const int32_t channel = currentChannel();
  Levels& levels = levels_[channel];
  const auto depth = static_cast<int32_t>(levels.size());
  // At depth 0 there is no parent to merge into, so even a nested begin opens a top-level action.
  const bool merged = depth != 0 && nested;
  debugLine("beginImmediate ", merged ? "(nested)" : "", ", channel ", channel);
  if (merged)
    levels.push_back(std::make_unique<QVMergedAction>());
  else
    levels.push_back(newAction(channel));
  return depth;
}

void QVCommandListBeginEndBuilder::end() {
  Levels& levels = currentLevels();
  if (levels.empty()) {
    debugLine("end (no begin!)");
    return;
  }
  if (auto* merged = dynamic_cast<QVMergedAction*>(levels.back().get())) {
    debugLine("end (merge)");
    const std::unique_ptr<QVAction> level = std::move(levels.back());
    levels.pop_back();
    if (merged->isInTransaction()) {
      debugLine("transactionEnd() implicit due to merge");
      merged->addCommand(new QVTransactionEndCommand);
    }
    levels.back()->moveCommandsFrom(*merged);
    return;
  }
  QVAction& top = *levels.back();
  if (dynamic_cast<const QVChannelAction*>(&top))
    debugLine("end (sending), channel ", top.getChannel());
  else
    debugLine("end (sending)");
  const uint64_t discards = discards_;
  sendAction(top);
  // A send whose failed write closed the connection (silent errors) has
  // discarded every level, this one included: nothing is left to pop.
  if (discards_ == discards) levels.pop_back();
}

// With three open levels, rollback(1) deletes two and answers false; rollback(3) or rollback(-1)
// deletes none and answers true.
bool QVCommandListBeginEndBuilder::rollback(int32_t level) {
  Levels& levels = currentLevels();
  bool removed = false;
  while (levels.size() > asDepth(level)) {
    if (!removed) debugLine("rollback ", level, " ", levels.size());
    removed = true;
    levels.pop_back();
  }
  return !removed;
}

int32_t QVCommandListBeginEndBuilder::flush(int32_t level) {
  debugLine("flush");
  Levels& levels = currentLevels();
  while (!levels.empty() && levels.size() > asDepth(level) && operationHolds()) end();
  return static_cast<int32_t>(levels.size());
}

int32_t QVCommandListBeginEndBuilder::getDepth() const {
  // Uses find because operator[] would add an entry, which a const query cannot do.
  const auto found = levels_.find(currentChannel());
  return found == levels_.end() ? 0 : static_cast<int32_t>(found->second.size());
}

void QVCommandListBeginEndBuilder::discardAll() {
  ++discards_;
  for (auto& entry : levels_) {
    Levels& levels = entry.second;
    while (!levels.empty()) levels.pop_back();
  }
}

void QVCommandListBeginEndBuilder::replayAction(const QVAction& action) {
  const int32_t depth = beginImmediate(true);
  try {
    for (int i = 0; i < action.getCommandCount(); ++i) {
      const QVCommand* command = action.getCommand(i);
      if (!command) throw NBXNullPointerException("QVCommand");
      std::unique_ptr<QVCommand> copy = nbxCloneAs<QVCommand>(*command);
      if (!copy) throw NBXNullPointerException("QVCommand");
      addCommand(copy.release());
    }
  } catch (...) {
    rollback(depth);
    throw;
  }
  // Outside the try block, so a failed send is not rolled back here.
  end();
}

void QVCommandListBeginEndBuilder::setChannel(int32_t channel) {
  // In unsigned arithmetic, so that the largest channel does not overflow.
  const uint32_t stored = static_cast<uint32_t>(channel) + 1u;
  // Channel 5 is stored as 6 and channel 0 as 1, while -1 wraps to 0, the value currentChannel
  // reads as no choice.
  channelSlot_.set(reinterpret_cast<void*>(uintptr_t{stored}));
}

int32_t QVCommandListBeginEndBuilder::currentChannel() const {
  const int32_t chosen = chosenChannel();
  return chosen == -1 ? defaultChannel_ : chosen;
}

int32_t QVCommandListBeginEndBuilder::chosenChannel() const {
  const auto stored = reinterpret_cast<uintptr_t>(channelSlot_.get());
  return static_cast<int32_t>(static_cast<uint32_t>(stored) - 1u);
}

std::unique_ptr<QVAction> QVCommandListBeginEndBuilder::newAction(int32_t channel) {
  if (channel == 0) return std::make_unique<QVImmediateAction>();
  auto action = std::make_unique<QVChannelAction>();
  action->setChannel(channel);
  return action;
}
