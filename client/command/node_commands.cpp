/*
 * Describes and registers the commands that create, copy, rename, delete and preload nodes and
 * load scenes. It also adapts the commands that hold two addresses, so that a recorded list can be
 * sent again below another node.
 */
#include "client/command/node_commands.h"

#include "object/reflection/class_registration.h"

NBXString QVCreateNodeCommand::toString() const {
  return NBXString::format("Create node %s as %s/%s", nodeType_.c_str(), target_.c_str(),
                           nodeName_.c_str());
}

// Both ends of the copy move below the same node, while the new node's name stays as it is. With
// prefix "Root/T", source "a" becomes "Root/T/a" and an empty parent becomes "Root/T". A second
// call would add the prefix again, so apply it once to each clone.
void QVCopyNodeCommand::applyNodePrefix(const NBXString& prefix) {
  source_ = prefixedAddress(source_, prefix);
  parent_ = prefixedAddress(parent_, prefix);
}

NBXString QVCopyNodeCommand::toString() const {
  return NBXString::format("CopyNode %s to %s/%s", source_.c_str(), parent_.c_str(),
                           nodeName_.c_str());
}

NBXString QVRenameTargetCommand::toString() const {
  return NBXString::format("Rename %s to %s", target_.c_str(), newName_.c_str());
}

NBXString QVDeleteNodeCommand::toString() const {
  return NBXString::format("DeleteNode %s", target_.c_str());
}

NBXString QVPreloadCommand::toString() const {
  return NBXString::format("PreloadCommand %s", target_.c_str());
}

void QVLoadSceneCommand::applyNodePrefix(const NBXString& prefix) {
  // The base rebases only the target, the parent in the text below.
  QVCommandWithTarget::applyNodePrefix(prefix);
  // Without this the title node would keep its recorded address while the parent moved; an empty
  // one becomes the prefix itself.
  titleNode_ = prefixedAddress(titleNode_, prefix);
}

NBXString QVLoadSceneCommand::toString() const {
  return NBXString::format("LoadScene %s to parent %s", sceneName_.c_str(), target_.c_str());
}

static const NBXClassRegistration registerCreateNode(&QVCreateNodeCommand::staticClass);
static const NBXClassRegistration registerCopyNode(&QVCopyNodeCommand::staticClass);
static const NBXClassRegistration registerRenameTarget(&QVRenameTargetCommand::staticClass);
static const NBXClassRegistration registerDeleteNode(&QVDeleteNodeCommand::staticClass);
static const NBXClassRegistration registerPreload(&QVPreloadCommand::staticClass);
static const NBXClassRegistration registerLoadScene(&QVLoadSceneCommand::staticClass);
