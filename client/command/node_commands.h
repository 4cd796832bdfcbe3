// The commands on scene nodes: create, copy, rename, delete, preload, and
// load a scene below a parent. Each follows the command pattern of
// client/command/command.h; its wire class name is its class name.
//
// Bodies after the object-body marker (all items string items, type 11):
//   QVCreateNodeCommand     node type, node name, target (the parent)
//   QVCopyNodeCommand       source address, node name, parent address
//   QVRenameTargetCommand   target, new name
//   QVDeleteNodeCommand     target
//   QVPreloadCommand        target
//   QVLoadSceneCommand      [int8 2, title node address: only when that is
//                           not empty], scene name, target (the parent),
//                           node name
//
// applyNodePrefix prefixes the target; the copy-node command, whose target
// is unused, prefixes its source and parent addresses instead, and the
// load-scene command the title node address as well (an empty one becomes
// the prefix, so the title node then goes on the wire).
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_NODE_COMMANDS_H
#define CLIENT_COMMAND_NODE_COMMANDS_H

#include "client/command/command_fields.h"
#include "client/command/command_with_target.h"

class QVCreateNodeCommand : public QVCommandOf<QVCreateNodeCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVCreateNodeCommand";

  QVCreateNodeCommand() = default;
  QVCreateNodeCommand(const NBXString& nodeType, const NBXString& nodeName,
                      const NBXString& parent)
      : QVCommandOf(parent), nodeType_(nodeType), nodeName_(nodeName) {}

  const NBXString& getNodeType() const { return nodeType_; }
  const NBXString& getNodeName() const { return nodeName_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.nodeType_);
    f.string(self.nodeName_);
    f.string(self.target_);
  }
  // "Create node <type> as <parent>/<name>".
  NBXString toString() const override;

private:
  NBXString nodeType_;
  NBXString nodeName_;
};

class QVCopyNodeCommand : public QVCommandOf<QVCopyNodeCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVCopyNodeCommand";

  QVCopyNodeCommand() = default;
  QVCopyNodeCommand(const NBXString& source, const NBXString& nodeName, const NBXString& parent)
      : source_(source), nodeName_(nodeName), parent_(parent) {}

  const NBXString& getSource() const { return source_; }
  const NBXString& getNodeName() const { return nodeName_; }
  const NBXString& getParent() const { return parent_; }

  // Prefixes the source and the parent: both are relative in a recorded
  // command list.
  void applyNodePrefix(const NBXString& prefix) override;

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.source_);
    f.string(self.nodeName_);
    f.string(self.parent_);
  }
  // "CopyNode <source> to <parent>/<name>".
  NBXString toString() const override;

private:
  NBXString source_;
  NBXString nodeName_;
  NBXString parent_;
};

class QVRenameTargetCommand : public QVCommandOf<QVRenameTargetCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVRenameTargetCommand";

  QVRenameTargetCommand() = default;
  QVRenameTargetCommand(const NBXString& target, const NBXString& newName)
      : QVCommandOf(target), newName_(newName) {}

  const NBXString& getNewName() const { return newName_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.target_);
    f.string(self.newName_);
  }
  // "Rename <target> to <new name>".
  NBXString toString() const override;

private:
  NBXString newName_;
};

class QVDeleteNodeCommand : public QVCommandOf<QVDeleteNodeCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVDeleteNodeCommand";
  using QVCommandOf::QVCommandOf;
  // "DeleteNode <target>".
  NBXString toString() const override;
};

class QVPreloadCommand : public QVCommandOf<QVPreloadCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVPreloadCommand";
  using QVCommandOf::QVCommandOf;
  // "PreloadCommand <target>".
  NBXString toString() const override;
};

class QVLoadSceneCommand : public QVCommandOf<QVLoadSceneCommand, QVCommandWithTarget> {
public:
  static constexpr char kWireName[] = "QVLoadSceneCommand";
  // The int8 item that announces the title node address.
  static constexpr char kTitleNodeTag = 2;

  QVLoadSceneCommand() = default;
  QVLoadSceneCommand(const NBXString& sceneName, const NBXString& parent,
                     const NBXString& nodeName, const NBXString& titleNode)
      : QVCommandOf(parent), sceneName_(sceneName), nodeName_(nodeName), titleNode_(titleNode) {}

  const NBXString& getSceneName() const { return sceneName_; }
  const NBXString& getNodeName() const { return nodeName_; }
  const NBXString& getTitleNode() const { return titleNode_; }

  // Prefixes the target, then the title node address.
  void applyNodePrefix(const NBXString& prefix) override;

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.taggedString(kTitleNodeTag, self.titleNode_);
    f.string(self.sceneName_);
    f.string(self.target_);
    f.string(self.nodeName_);
  }
  // "LoadScene <scene> to parent <parent>".
  NBXString toString() const override;

private:
  NBXString sceneName_;
  NBXString nodeName_;
  NBXString titleNode_;
};

#endif
