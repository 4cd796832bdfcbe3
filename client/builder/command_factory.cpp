/*
 * Turns each client request into one heap-allocated command and passes it to addCommand, the
 * virtual sink that decides whether it is sent at once or collected. The only state involved is
 * two counters: one per factory for generated names, and one for the whole process for callback
 * ids. Arguments are checked only where a require call or null test stands; the other values go
 * into the command as given. The factory does not track open transactions or previews, so pairing
 * begins with ends is up to the caller.
 */
#include "client/builder/command_factory.h"

#include "base/atomic.h"
#include "base/exception.h"
#include "client/animation/activate_animation_options.h"
#include "client/animation/animation.h"
#include "client/command/activate_action_command.h"
#include "client/command/animation_commands.h"
#include "client/command/control_commands.h"
#include "client/command/effect_commands.h"
#include "client/command/node_commands.h"
#include "client/command/set_zone_state_command.h"
#include "client/command/transaction_commands.h"

namespace {

// 0 at module load; the first id is 1.
NBXAtomic callbackIds;

}  // namespace

// Tests for emptiness only: a name made of blanks passes, and nothing checks that a named node
// exists.
void QVCommandFactory::require(const NBXString& text, const char* message) {
  if (text.isEmpty()) throw NBXIllegalArgumentException(message);
}

// Counts before formatting, so the first name is NoName1. The name is not compared with names the
// caller chose, so a node explicitly called NoName1 can meet a generated one.
NBXString QVCommandFactory::nextNoName() {
  // Wraps instead of overflowing after 2^31 names.
  nameCounter_ = static_cast<int32_t>(static_cast<uint32_t>(nameCounter_) + 1u);
  return NBXString::format("NoName%d", nameCounter_);
}

// Increment and read are one atomic step, so two threads asking at the same moment get different
// ids.
int32_t QVCommandFactory::nextCallbackId() { return callbackIds.incrementAndGet(); }

NBXString QVCommandFactory::createNode(const NBXString& type, const NBXString& name,
                                       const NBXString& parent) {
  // The name is chosen before the type is checked. A call with both empty raises, yet uses up a
  // number: if it took NoName1, the next unnamed node becomes NoName2.
  const NBXString used = name.isEmpty() ? nextNoName() : name;
  require(type, "No node type");
  addCommand(new QVCreateNodeCommand(type, used, parent));
  return used;
}

// Draws on the same counter as createNode: after a node named NoName1, an unnamed effect becomes
// NoName2. The type is not checked here.
NBXString QVCommandFactory::createEffect(const NBXWString& type, const NBXString& name,
                                         const NBXString& parent) {
  const NBXString used = name.isEmpty() ? nextNoName() : name;
  addCommand(new QVCreateEffectCommand(type, used, parent));
  return used;
}

// Unlike createNode, an empty name is not replaced by a generated one; it reaches the command
// empty.
void QVCommandFactory::copyNode(const NBXString& source, const NBXString& name,
                                const NBXString& parent) {
  addCommand(new QVCopyNodeCommand(source, name, parent));
}

void QVCommandFactory::deleteNode(const NBXString& node) {
  require(node, "No node name");
  addCommand(new QVDeleteNodeCommand(node));
}

void QVCommandFactory::deleteEffect(const NBXString& target) {
  addCommand(new QVDeleteEffectCommand(target));
}

// Only the new name is required; an empty target is passed on.
void QVCommandFactory::renameTarget(const NBXString& target, const NBXString& newName) {
  require(newName, "No node name");
  addCommand(new QVRenameTargetCommand(target, newName));
}

void QVCommandFactory::activateEffect(const NBXString& target) {
  addCommand(new QVActivateEffectCommand(target));
}

void QVCommandFactory::preload(const NBXString& target) {
  addCommand(new QVPreloadCommand(target));
}

void QVCommandFactory::loadScene(const NBXString& scene, const NBXString& parent,
                                 const NBXString& name, const NBXString& titleNode) {
  addCommand(new QVLoadSceneCommand(scene, parent, name, titleNode));
}

void QVCommandFactory::activateAnimation(const NBXString& animationName, const NBXString& target,
                                         const QVActivateAnimationOptions& options) {
  addCommand(new QVActivateAnimationCommand(animationName, target, options));
}

// A stop request carries no keyframes. The animation is refused here when
// missing: the command could never be written, and in an open level it
// would make every later end fail.
void QVCommandFactory::activateAnimationObj(QVAnimation* animation, const NBXString& target,
                                            const QVActivateAnimationOptions& options) {
  // Declared outside the if so that the replacement animation stays alive until the command has
  // been built with it and holds its own reference.
  QVAnimationRef empty;
  if (options.getPlayMode() == QVPlayMode::kStop) {
    empty = new QVAnimation;
    animation = empty.get();
  }
  // Tested after the replacement, so a null animation is accepted with kStop and refused with
  // every other play mode.
  if (!animation) throw NBXNullPointerException("QVAnimation");
  addCommand(new QVActivateClientAnimationCommand(animation, target, options));
}

void QVCommandFactory::stopAnimation(const NBXString& animationName, const NBXString& target,
                                     QVTime time) {
  addCommand(new QVStopAnimationCommand(animationName, target, time));
}

void QVCommandFactory::accelerateAnimation(const NBXString& animationName,
                                           const NBXString& target, float factor, QVTime time) {
  addCommand(new QVAccelerateAnimationCommand(animationName, target, factor, time));
}

// The name is checked first: when both name and animation are missing, the caller sees
// NBXIllegalArgumentException. removeAnimation makes no such check.
void QVCommandFactory::storeAnimation(const NBXString& animationName, const NBXString& target,
                                      QVAnimation* animation) {
  require(animationName, "No anim name");
  if (!animation) throw NBXNullPointerException("QVAnimation");
  addCommand(new QVStoreLocalAnimationCommand(animationName, target, animation));
}

void QVCommandFactory::removeAnimation(const NBXString& animationName, const NBXString& target) {
  addCommand(new QVRemoveLocalAnimationCommand(animationName, target));
}

void QVCommandFactory::activateAction(const NBXString& action, const NBXString& zone, bool flag,
                                      const NBXString& target) {
  addCommand(new QVActivateActionCommand(action, zone, flag, target));
}

void QVCommandFactory::transactionBegin(const NBXString& name, bool flag) {
  require(name, "No transaction name");
  addCommand(new QVTransactionBeginCommand(name, flag));
}

// Carries no name, unlike begin, roll and stop, so there is nothing to check.
void QVCommandFactory::transactionEnd() { addCommand(new QVTransactionEndCommand); }

void QVCommandFactory::transactionRoll(const NBXString& name) {
  require(name, "No transaction name");
  addCommand(new QVTransactionRollCommand(name));
}

void QVCommandFactory::transactionStop(const NBXString& name) {
  require(name, "No transaction name");
  addCommand(new QVTransactionStopCommand(name));
}

void QVCommandFactory::setZoneState(const QVZonesState& states) {
  addCommand(new QVSetZoneStateCommand(states));
}

// The id is drawn before the command is added and returned only if addCommand succeeds; when that
// raises, the id is used up and the next call gets a higher one. Inside an open level the callback
// command waits there with the others.
int32_t QVCommandFactory::commandCallback() {
  const int32_t id = nextCallbackId();
  addCommand(new QVCallbackCommand(id));
  return id;
}

void QVCommandFactory::sendMessage(const NBXWString& text) {
  addCommand(new QVMessageCommand(text));
}

void QVCommandFactory::wait(int32_t value) { addCommand(new QVWaitCommand(value)); }

// The three preview methods build the same command class and differ only in the mode. A begin is
// not matched against a later end, nor its id against an earlier preview.
void QVCommandFactory::preview(int32_t previewId) {
  addCommand(new QVPreviewCommand(previewId, QVPreviewCommand::kStill));
}

void QVCommandFactory::previewScheduleBegin(int32_t previewId) {
  addCommand(new QVPreviewCommand(previewId, QVPreviewCommand::kSequenceBegin));
}

void QVCommandFactory::previewScheduleEnd(int32_t previewId) {
  addCommand(new QVPreviewCommand(previewId, QVPreviewCommand::kSequenceEnd));
}
