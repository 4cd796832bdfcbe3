#include "com/objects/title_scene.h"

#include "client/command/effect_commands.h"
#include "client/command/node_commands.h"
#include "client/command/set_attribute_command.h"
#include "client/connection/packet.h"
#include "com/objects/command_list.h"
#include "com/objects/title_exception.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_wstring.h"
#include "object/root/object.h"
#include "object/root/target_address.h"
#include "system/log/report.h"

#include <atomic>
#include <exception>

namespace {

const char kForeignProjectEffect[] = "vm6RootForeignProject";

// Shared by every title of every manager.
std::atomic<int32_t> nodeCounter{0};

// Adds clones of the visited commands to an action, moved under the title
// node and into the title's zone.
class ActionBuilder : public CCommandList::CommandVisitor {
public:
  ActionBuilder(QVAction& action, const NBXString& prefix, const NBXString& zone)
      : action_(action), prefix_(prefix), zone_(zone) {}

  void visit(QVCommand* command) override {
    // Changing a clone leaves the list as it was, so it can be executed again or by another title.
    std::unique_ptr<QVCommand> clone = nbxCloneAs<QVCommand>(*command);
    if (!clone) throw NBXIllegalStateException("A command's clone is no command");
    clone->applyNodePrefix(prefix_);
    clone->applyZoneName(zone_);
    // Ownership passes to the action only after both edits, so a throw from either still frees the
    // clone.
    action_.addCommand(clone.release());
  }

private:
  QVAction& action_;
  const NBXString& prefix_;
  const NBXString& zone_;
};

}  // namespace

CTitleScene::CTitleScene(const NBXString& zone, int32_t channel) : zone_(zone), channel_(channel) {}

void CTitleScene::setZone(QVCommandFactory* builder, const NBXString& zone) {
  zone_ = zone;
  if (!hasNode()) return;
  if (!builder) throw NBXNullPointerException("QVCommandFactory");
  builder->setAttribute(nodeName_, "Zone", new NBXAttributeString(zone_));
}

bool CTitleScene::setProject(const NBXWString& project) {
  // Setting the first project, or the same one again, gives no warning.
  if (!project_.isEmpty() && project_.compare(project) != 0)
    NBXReportWarning() << "Changing project name may lead to strange errors" << std::endl;
  project_ = project;
  return hasNode();
}

void CTitleScene::createTitleNode(QVCommandListBuilder& builder) {
  // The name is set before any command is built, since the commands below use it and
  // applyForeignProject does nothing without it. The counter is raised first, so numbering starts
  // at 1.
  nodeName_ = NBXString::format("_Vm6_Title_%d", ++nodeCounter);
  destroyed_ = false;
  builder.addCommand(new QVCreateNodeCommand("Group", nodeName_, "Root"));
  builder.addCommand(new QVSetAttributeCommand(nodeName_, "Visible", new NBXAttributeBool(true)));
  builder.addCommand(new QVSetAttributeCommand(nodeName_, "Zone", new NBXAttributeString(zone_)));
  applyForeignProject(builder);
}

void CTitleScene::applyForeignProject(QVCommandListBuilder& builder) {
  if (project_.isEmpty() || !hasNode()) return;
  if (!foreignProjectCreated_) {
    builder.addCommand(new QVCreateEffectCommand(L"ForeignProject", kForeignProjectEffect, nodeName_));
    // Its send met the end of the caller's connection: no effect was made.
    if (!builder.operationHolds()) return;
    foreignProjectCreated_ = true;
  }
  builder.addCommand(new QVSetAttributeCommand(nodeName_ + "/" + kForeignProjectEffect, "ProjectName",
                                               new NBXAttributeWString(project_)));
}

void CTitleScene::ensureCreated(QVCommandListBeginEndBuilder& builder) {
  builder.beginImmediate(true);
  try {
    createTitleNode(builder);
  } catch (...) {
    // Closes the level opened above, so that a failure does not leave the script's own begin and
    // end calls out of step. depth_ is untouched since this level is not the script's.
    builder.end();
    throw;
  }
  builder.end();
}

NBXString CTitleScene::nodeAddress(QVCommandListBeginEndBuilder& builder, const NBXString& relative) {
  if (!hasNode()) ensureCreated(builder);
  NBXTargetAddress address;
  address.appendName(nodeName_);
  // For node _Vm6_Title_4, "text" gives "_Vm6_Title_4/text".
  if (!relative.isEmpty()) address.insertPath(relative, address.end());
  return address.toString();
}

void CTitleScene::splitNewAddress(QVCommandListBeginEndBuilder& builder, const NBXString& newAddress,
                                  NBXString& parent, NBXString& name) {
  NBXTargetAddress address;
  address.insertPath(nodeAddress(builder, newAddress), address.end());
  // With node _Vm6_Title_4, "a/b" gives the name "b" and the parent "_Vm6_Title_4/a".
  name = address.getLastName();
  address.removeLastName();
  parent = address.toString();
}

NBXString CTitleScene::transactionName(const NBXString& given) const {
  if (!given.isEmpty()) return given;
  if (!zone_.isEmpty()) return zone_;
  throw QV2Vm6TitleException("BadArg: No transaction name");
}

void CTitleScene::forgetDiscardedLevels(const QVCommandListBeginEndBuilder& builder) {
  if (builder.discardCount() == discardsSeen_) return;
  discardsSeen_ = builder.discardCount();
  lostLevels_ += depth_;
  depth_ = 0;
}

void CTitleScene::begin(QVCommandListBeginEndBuilder& builder) {
  forgetDiscardedLevels(builder);
  builder.beginImmediate(true);
  ++depth_;
}

void CTitleScene::end(QVCommandListBeginEndBuilder& builder) {
  forgetDiscardedLevels(builder);
  if (depth_ == 0 && lostLevels_ > 0) {
    --lostLevels_;  // its level went with the connection
    return;
  }
  const bool ownLevel = depth_ > 0;
  const uint64_t discards = builder.discardCount();
  const int32_t levels = builder.getDepth();
  try {
    builder.end();
  } catch (...) {
    // The client drops a level too long ever to send: it is no longer open.
    if (builder.discardCount() == discards && builder.getDepth() < levels && depth_ > 0) --depth_;
    throw;
  }
  if (builder.discardCount() != discards) {
    // The end's send lost the connection: this level went with the others,
    // and a handler may have begun new ones since.
    forgetDiscardedLevels(builder);
    if (ownLevel && lostLevels_ > 0) --lostLevels_;
    return;
  }
  if (depth_ > 0) --depth_;
}

void CTitleScene::destroy(QVCommandListBeginEndBuilder& builder, const NBXString& transactionName) {
  forgetDiscardedLevels(builder);
  std::exception_ptr unsendable;
  if (depth_ != 0) {
    NBXReportError() << "begin/end not balanced in title " << titleName_ << " (" << depth_ << ")"
                     << std::endl;
    try {
      builder.flush(0);
    } catch (const QVPacketTooLongException&) {
      // Those levels can never be sent, but the node can still be deleted.
      builder.rollback(0);
      unsendable = std::current_exception();
    } catch (...) {
      builder.rollback(0);
      throw;
    }
  }
  if (hasNode()) {
    const bool inTransaction = !transactionName.isEmpty();
    int32_t below = -1;
    if (inTransaction) {
      try {
        below = builder.beginImmediate(true);
        builder.transactionBegin(transactionName, false);
      } catch (...) {
        // The deletion goes out all the same, in whatever level is open.
      }
    }
    try {
      builder.deleteNode(nodeName_);
    } catch (...) {
      if (below >= 0) builder.rollback(below);
      throw;
    }
    if (below >= 0) {
      try {
        builder.end();
      } catch (const std::exception& failure) {
        builder.rollback(below);
        NBXReportError() << "Deleting the node of title " << titleName_ << " failed: " << failure.what()
                         << std::endl;
      }
    }
  }
  nodeName_ = NBXString();
  project_ = NBXWString();
  destroyTransactionName_ = NBXString();
  foreignProjectCreated_ = false;
  destroyed_ = true;
  if (unsendable) std::rethrow_exception(unsendable);
}

std::unique_ptr<QVChannelAction> CTitleScene::executeAction(const CCommandList& list,
                                                             const NBXString& prefix) {
  auto action = std::make_unique<QVChannelAction>();
  action->setChannel(channel_);
  // Creation goes into the same action, ahead of the clones that need the node as their parent.
  if (!hasNode()) createTitleNode(*action);
  NBXTargetAddress target;
  target.appendName(nodeName_);
  target.appendName(prefix);
  // The visitor keeps references to this text and to zone_, so it must be a named local that
  // outlives the visit. Prefix "sub" on node _Vm6_Title_4 gives "_Vm6_Title_4/sub".
  const NBXString targetText = target.toString();
  ActionBuilder visitor(*action, targetText, zone_);
  list.accept(visitor);
  return action;
}
