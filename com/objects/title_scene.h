// CTitleScene: the scene side of a title, without COM - its group node on
// the graphics server, the addresses a script gives relative to that node,
// and the commands that create, adapt and delete the node. A title
// (CTitle) holds one and hands it its client's builder with the title's
// channel selected; tests hand it any builder.
//
//   CTitleScene scene("Lower", 0);
//   builder.setAttribute(scene.nodeAddress(builder, "text"), "String", value);
//   // first use: one action creates _Vm6_Title_<n> under Root (Visible,
//   // Zone, foreign project), then the set leaves as an action of its own
//
// The node: created the first time an address needs it, in a begin/end of
// its own (so it joins a level the script holds open), named
// "_Vm6_Title_<n>" with n from one process-wide counter: every node of the
// process has a new number, a node made again after destroy too.
//
// Levels: begin and end open and close levels of the builder's current
// channel and count them; the count changes only when the builder call
// succeeded (or an end that failed closed its level all the same: the
// client drops a level too long ever to send) and never goes below 0 (an
// end without begin still reaches the builder, where it may close a level
// another title of the channel opened).
// Levels the builder discarded (a lost connection) leave the count; the
// ends that would have closed them reach nothing, so they cannot close a
// level another title opened since. An end whose own send lost the
// connection has closed its level that way, and leaves the levels a
// handler began meanwhile counted.
//
// destroy: an unbalanced count is reported and every open level of the
// channel sent; the node is deleted, inside a level with a transaction
// begin when a transaction name is given. A level this opened is never left
// behind: when its end fails it is rolled back and the failure reported.
// Open levels too long ever to send are dropped, and the node is deleted
// before that failure is raised.
//
// Threads: one thread at a time; only the node counter is shared (atomic).
#ifndef COM_OBJECTS_TITLE_SCENE_H
#define COM_OBJECTS_TITLE_SCENE_H

#include "base/string.h"
#include "base/wstring.h"
#include "client/action/channel_action.h"
#include "client/builder/command_list_begin_end_builder.h"

#include <cstdint>
#include <memory>

class CCommandList;

class CTitleScene {
public:
  CTitleScene(const NBXString& zone, int32_t channel);

  const NBXString& zone() const { return zone_; }
  // When the node exists, also sets its "Zone" attribute through builder,
  // which may be null while there is no node.
  void setZone(QVCommandFactory* builder, const NBXString& zone);
  int32_t channel() const { return channel_; }
  void setChannel(int32_t channel) { channel_ = channel; }
  const NBXString& titleName() const { return titleName_; }
  void setTitleName(const NBXString& name) { titleName_ = name; }
  const NBXString& destroyTransactionName() const { return destroyTransactionName_; }
  void setDestroyTransactionName(const NBXString& name) { destroyTransactionName_ = name; }
  const NBXWString& project() const { return project_; }
  // Empty while the node does not exist.
  const NBXString& nodeName() const { return nodeName_; }
  bool hasNode() const { return !nodeName_.isEmpty(); }
  // False once destroyed, until a node is made again.
  bool isLive() const { return !destroyed_; }

  // Stores the project (a change of a set project is reported as a
  // warning); answers whether the node exists, so that the caller applies
  // it now (applyForeignProject) rather than at the node's creation.
  bool setProject(const NBXWString& project);

  // Adds the node-creation commands to builder and names the node.
  void createTitleNode(QVCommandListBuilder& builder);
  // The foreign-project effect (once per node) and its project name; the
  // effect counts as made unless its send met the end of the caller's
  // connection.
  void applyForeignProject(QVCommandListBuilder& builder);
  // createTitleNode in a level of its own, which is closed even on a failure.
  void ensureCreated(QVCommandListBeginEndBuilder& builder);
  // The node's address followed by the components of relative ("a//b/"
  // gives _Vm6_Title_4/a/b); creates the node when needed.
  NBXString nodeAddress(QVCommandListBeginEndBuilder& builder, const NBXString& relative);
  // nodeAddress of newAddress split into its parent and its last name; the
  // empty address names the node itself under an empty parent.
  void splitNewAddress(QVCommandListBeginEndBuilder& builder, const NBXString& newAddress,
                       NBXString& parent, NBXString& name);
  // given when not empty, else the zone; QV2Vm6TitleException
  // "BadArg: No transaction name" when both are empty.
  NBXString transactionName(const NBXString& given) const;

  void begin(QVCommandListBeginEndBuilder& builder);
  void end(QVCommandListBeginEndBuilder& builder);
  // Open levels of this title, as last seen.
  int32_t depth() const { return depth_; }
  // Deletes the node (see above) and forgets it, its project and its
  // destroy-transaction name. A failure to send the open levels or the
  // deletion raises, with no level of this left open; only open levels too
  // long to send (QVPacketTooLongException) still let the node go first.
  void destroy(QVCommandListBeginEndBuilder& builder, const NBXString& transactionName);

  // One action of the title's channel: the node-creation commands when
  // there is no node yet, then clones of the list's commands under the node
  // (and prefix, one component, when not empty) and in the title's zone.
  std::unique_ptr<QVChannelAction> executeAction(const CCommandList& list, const NBXString& prefix);

private:
  // Moves the levels the builder discarded since the last look from the
  // count to lostLevels_.
  void forgetDiscardedLevels(const QVCommandListBeginEndBuilder& builder);

  NBXString zone_;
  NBXString titleName_;
  NBXString nodeName_;
  NBXWString project_;
  NBXString destroyTransactionName_;
  int32_t channel_;
  int32_t depth_ = 0;
  // Begun by this title, discarded by the builder, not yet ended.
  int32_t lostLevels_ = 0;
  uint64_t discardsSeen_ = 0;
  bool foreignProjectCreated_ = false;
  bool destroyed_ = false;
};

#endif
