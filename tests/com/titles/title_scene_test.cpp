// The scene side of a title, on a recording builder: the node-creation
// commands and where they go, relative addresses, node numbers, the
// transaction-name rule, begin/end counting, destroy (with its failures,
// on a real client for a level too long to send), the foreign project and
// the action execute sends.
#include "client/command/node_commands.h"
#include "client/command/set_attribute_command.h"
#include "client/command/transaction_commands.h"
#include "com/framework/object.h"
#include "com/objects/command_list.h"
#include "com/objects/title_scene.h"
#include "object/attribute/attribute_int32.h"
#include "tests/client/connection/memory_client.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"
#include "tests/support/recording_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The three commands that make the node of a title in zone.
Lines creation(const std::string& node, const std::string& zone) {
  // The tests compare whole actions, so both the texts and their order count: the group under Root
  // first, then its visibility, then its zone.
  return {"Create node Group as Root/" + node, "Set " + node + ":Visible=True", "Set " + node + ":Zone=" + zone};
}

// Skips the 11 characters of "_Vm6_Title_" and reads the rest: "_Vm6_Title_12" gives 12. The scene
// must have its node, as a shorter name would be read past its end.
int nodeNumber(const CTitleScene& scene) { return std::stoi(scene.nodeName().c_str() + 11); }

// Asking for an address is what makes the node. With no level open the creation goes out at once,
// so the attribute set afterwards travels in a second action.
TEST(TitleSceneTest, FirstAddressCreatesTheNodeInAnActionOfItsOwn) {
  RecordingBuilder builder;
  CTitleScene scene("Lower", 0);
  EXPECT_FALSE(scene.hasNode());
  // Empty parts of an address are dropped: "a//b/" ends up as "/a/b" below the node.
  const std::string address = scene.nodeAddress(builder, "a//b/").c_str();
  const std::string node = scene.nodeName().c_str();
  EXPECT_EQ(node.rfind("_Vm6_Title_", 0), 0u);
  EXPECT_EQ(address, node + "/a/b");
  builder.setAttribute(address.c_str(), "Text", NBXString("Hi"));
  // An empty address means the node itself. The node exists by now, so no second creation is sent.
  EXPECT_EQ(scene.nodeAddress(builder, "").c_str(), node);
  EXPECT_EQ(builder.sent(), (Sent{creation(node, "Lower"), {"Set " + node + "/a/b:Text=Hi"}}));
  EXPECT_EQ(builder.packets[0].actionClass, "QVImmediateAction");
}

// Commands given inside a level are held back until its end, then leave as one action on the
// channel.
TEST(TitleSceneTest, InsideAnOpenLevelTheCreationJoinsIt) {
  RecordingBuilder builder;
  builder.setChannel(3);
  CTitleScene scene("Z", 3);
  scene.begin(builder);
  // nodeAddress runs first, as the argument of deleteNode, so the creation commands stand ahead of
  // the delete in the level.
  builder.deleteNode(scene.nodeAddress(builder, "x"));
  EXPECT_TRUE(builder.packets.empty());
  scene.end(builder);
  Lines expected = creation(scene.nodeName().c_str(), "Z");
  expected.push_back(std::string("DeleteNode ") + scene.nodeName().c_str() + "/x");
  EXPECT_EQ(builder.sent(), Sent{expected});
  EXPECT_EQ(builder.packets[0].actionClass, "QVChannelAction");
  EXPECT_EQ(builder.packets[0].channel, 3);
  builder.setChannel(-1);
}

// The scenes share one running number. Its start depends on what ran before in the process, so
// only differences are checked: first gets n, second n + 1, and first after its destroy n + 2. A
// number is not used again.
TEST(TitleSceneTest, NodesAreNumberedAcrossTitlesAndMadeAgainAfterDestroy) {
  RecordingBuilder builder;
  CTitleScene first("A", 0), second("B", 0);
  first.nodeAddress(builder, "");
  second.nodeAddress(builder, "");
  EXPECT_EQ(nodeNumber(second), nodeNumber(first) + 1);
  const int before = nodeNumber(first);
  first.destroy(builder, "");
  EXPECT_FALSE(first.isLive());
  EXPECT_FALSE(first.hasNode());
  first.nodeAddress(builder, "");
  EXPECT_TRUE(first.isLive());
  EXPECT_EQ(nodeNumber(first), before + 2);
}

// The last part of the address becomes the name and the rest the parent. "/x//y/z/" gives the
// parent node + "/x/y" and the name "z". An empty address gives an empty parent and the node's own
// name.
TEST(TitleSceneTest, NewAddressesSplitIntoParentAndName) {
  struct Case {
    const char* newAddress;
    const char* parentBelowNode;  // null: the parent is empty
    const char* name;             // null: the node itself
  };
  const Case cases[] = {{"x/y", "/x", "y"}, {"y", "", "y"}, {"/x//y/z/", "/x/y", "z"}, {"", nullptr, nullptr}};
  RecordingBuilder builder;
  CTitleScene scene("Z", 0);
  for (const Case& c : cases) {
    NBXString parent, name;
    scene.splitNewAddress(builder, c.newAddress, parent, name);
    const std::string node = scene.nodeName().c_str();
    EXPECT_EQ(parent.c_str(), c.parentBelowNode ? node + c.parentBelowNode : "") << c.newAddress;
    EXPECT_EQ(name.c_str(), c.name ? c.name : node) << c.newAddress;
  }
}

// The given text wins over the zone. With neither there is no name to use, and the call throws
// instead of returning an empty one.
TEST(TitleSceneTest, TransactionNameIsTheGivenTextElseTheZone) {
  CTitleScene named("Lower", 0), unzoned("", 0);
  EXPECT_EQ(named.transactionName("T"), "T");
  EXPECT_EQ(named.transactionName(""), "Lower");
  EXPECT_EQ(unzoned.transactionName("T"), "T");
  EXPECT_EQ(failureOf([&] { unzoned.transactionName(""); }), "BadArg: No transaction name");
}

// setProject only remembers the name and returns false while there is no node; the creation then
// brings the project along in the same action. With a node it returns true, and
// applyForeignProject sends the change.
TEST(TitleSceneTest, ProjectIsAppliedWithTheNodeAndChangedWithAWarning) {
  MemoryLog log;
  RecordingBuilder builder;
  CTitleScene scene("Z", 0);
  EXPECT_FALSE(scene.setProject(L"P1"));
  EXPECT_TRUE(builder.packets.empty());
  scene.nodeAddress(builder, "");
  const std::string node = scene.nodeName().c_str();
  Lines expected = creation(node, "Z");
  expected.push_back("Create effect ForeignProject as " + node + "/vm6RootForeignProject");
  expected.push_back("Set " + node + "/vm6RootForeignProject:ProjectName=P1");
  EXPECT_EQ(builder.sent(), Sent{expected});
  EXPECT_TRUE(log.reports().empty());

  EXPECT_TRUE(scene.setProject(L"P2"));
  // The effect exists already, so only its ProjectName is set; it is not created a second time.
  scene.applyForeignProject(builder);
  EXPECT_EQ(builder.sent().back(), Lines{"Set " + node + "/vm6RootForeignProject:ProjectName=P2"});
  EXPECT_EQ(log.reports(), Lines{"WARNING |Changing project name may lead to strange errors"});
  // The same name again still returns true but is no change, so no second warning is written.
  EXPECT_TRUE(scene.setProject(L"P2"));
  EXPECT_EQ(log.reports().size(), 1u);
}

TEST(TitleSceneTest, ZoneChangeOfAnExistingNodeSetsItsZoneAttribute) {
  RecordingBuilder builder;
  CTitleScene scene("A", 0);
  // Without a node there is nothing to send, so no builder is needed; the zone is just kept.
  scene.setZone(nullptr, "B");
  EXPECT_TRUE(builder.packets.empty());
  scene.nodeAddress(builder, "");
  scene.setZone(&builder, "C");
  EXPECT_EQ(builder.sent().back(), Lines{std::string("Set ") + scene.nodeName().c_str() + ":Zone=C"});
}

// The scene counts its own begins beside the builder's depth. An end without a begin is ignored:
// after two begins, the third end leaves the count at 0.
TEST(TitleSceneTest, DepthCountsBeginsAndNeverGoesBelowZero) {
  RecordingBuilder builder;
  CTitleScene scene("Z", 0);
  scene.end(builder);
  EXPECT_EQ(scene.depth(), 0);
  scene.begin(builder);
  scene.begin(builder);
  EXPECT_EQ(scene.depth(), 2);
  EXPECT_EQ(builder.getDepth(), 2);
  scene.end(builder);
  scene.end(builder);
  scene.end(builder);
  EXPECT_EQ(scene.depth(), 0);
  // Makes the next send fail, which is the one the end below attempts.
  builder.failingSends = 1;
  scene.begin(builder);
  EXPECT_THROW(scene.end(builder), NBXException);
  EXPECT_EQ(scene.depth(), 1);  // the level is still open
  // Drops the level that the failed end left open in the builder.
  builder.rollback(0);
}

// The scene's own count is not enough after a loss: t1 still counts one level, but the only level
// open in the builder is t2's. Closing by count alone would send part1 early and apart from part2.
TEST(TitleSceneTest, LevelsALossDiscardedAreNoLongerTheTitles) {
  // t1 opens a level, the connection's loss discards it, and t2 opens one
  // after the reconnect: t1's later end or destroy must not split t2's.
  struct Case {
    const char* name;
    bool destroy;
  } cases[] = {{"end", false}, {"destroy", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLog log;
    RecordingBuilder builder;
    CTitleScene t1("A", 0), t2("B", 0);
    t1.nodeAddress(builder, "");
    t2.nodeAddress(builder, "");
    const std::string node = t1.nodeName().c_str();
    // Forgets the creation actions, so that only what follows is compared.
    builder.packets.clear();
    t1.begin(builder);
    // Stands for the loss of the connection: the builder throws away t1's level without telling
    // t1.
    builder.discardAll();
    t2.begin(builder);
    builder.deleteEffect("part1");
    if (c.destroy) {
      t1.destroy(builder, "");
    } else {
      t1.end(builder);
    }
    builder.deleteEffect("part2");
    t2.end(builder);
    Lines expected = {"DeleteEffect part1", "DeleteEffect part2"};
    // t1's delete joins the level t2 has open, so it lands between the two parts in the one
    // action.
    if (c.destroy) expected.insert(expected.begin() + 1, "DeleteNode " + node);
    EXPECT_EQ(builder.sent(), Sent{expected});
    // The lost level is not t1's fault, so destroy does not report it as unbalanced.
    EXPECT_TRUE(log.reports().empty());
    EXPECT_EQ(t1.depth(), 0);
    EXPECT_EQ(builder.getDepth(), 0);
  }
}

// Three begins and one end leave two levels, the number in the report. Their commands are sent
// first, as an action of their own, and the delete of the node follows in the next.
TEST(TitleSceneTest, UnbalancedDestroyReportsSendsTheOpenLevelsThenDeletes) {
  MemoryLog log;
  RecordingBuilder builder;
  CTitleScene scene("Z", 0);
  scene.setTitleName("Ticker");
  scene.nodeAddress(builder, "");
  const std::string node = scene.nodeName().c_str();
  scene.begin(builder);
  scene.begin(builder);
  scene.begin(builder);
  builder.deleteEffect("fx");
  scene.end(builder);
  scene.destroy(builder, "");
  EXPECT_EQ(log.reports(), Lines{"ERROR |begin/end not balanced in title Ticker (2)"});
  EXPECT_EQ(builder.sent(), (Sent{creation(node, "Z"), {"DeleteEffect fx"}, {"DeleteNode " + node}}));
  EXPECT_EQ(builder.getDepth(), 0);
  EXPECT_EQ(scene.depth(), 2);  // kept: the next destroy reports it again
  scene.destroy(builder, "");
  EXPECT_EQ(log.reports().size(), 2u);
}

// With a transaction name, destroy opens a level so that the transaction's begin and the delete go
// out together. With an empty name it sends the bare delete.
TEST(TitleSceneTest, DestroyInATransactionSendsBeginAndDeleteInOneAction) {
  RecordingBuilder builder;
  CTitleScene with("Z", 0), without("Z", 0);
  with.nodeAddress(builder, "");
  without.nodeAddress(builder, "");
  const std::string withNode = with.nodeName().c_str(), withoutNode = without.nodeName().c_str();
  builder.packets.clear();
  with.destroy(builder, "Out");
  without.destroy(builder, "");
  EXPECT_EQ(builder.sent(),
            (Sent{{"TransactionBegin Out", "DeleteNode " + withNode}, {"DeleteNode " + withoutNode}}));
  // Nothing to delete, nothing sent; still destroyed.
  without.destroy(builder, "Out");
  // The count stays at the two actions from above: without lost its node in the first destroy, so
  // its second one has nothing to send, not even the transaction's begin.
  EXPECT_EQ(builder.packets.size(), 2u);
  EXPECT_FALSE(without.isLive());
}

// The two failures end differently. When the delete itself cannot be sent, destroy reports it and
// returns; when the commands of levels left open cannot be sent, the caller gets the exception.
// Either way the builder is back at depth 0 for its other users.
TEST(TitleSceneTest, FailedSendsOfDestroyLeaveNoLevelOpen) {
  MemoryLog log;
  RecordingBuilder builder;
  CTitleScene inTransaction("Z", 0), unbalanced("Z", 0);
  inTransaction.setTitleName("T1");
  inTransaction.nodeAddress(builder, "");
  unbalanced.nodeAddress(builder, "");

  // The end of the transaction's level fails: rolled back and reported, not thrown.
  builder.failingSends = 1;
  EXPECT_NO_THROW(inTransaction.destroy(builder, "Out"));
  EXPECT_EQ(builder.getDepth(), 0);
  EXPECT_FALSE(inTransaction.isLive());
  ASSERT_EQ(log.reports().size(), 1u);
  EXPECT_EQ(log.reports()[0], "ERROR |Deleting the node of title T1 failed: Illegal State Exception, send failed");

  // Sending the open levels fails: they are dropped and the failure raised.
  unbalanced.begin(builder);
  builder.failingSends = 1;
  EXPECT_THROW(unbalanced.destroy(builder, ""), NBXException);
  EXPECT_EQ(builder.getDepth(), 0);
  // The failure came before the delete was sent, so the scene still knows its node.
  EXPECT_TRUE(unbalanced.hasNode());
}

// A client on memory that keeps, per action it sent, its commands' texts.
class SentActionsClient : public MemoryClient {
public:
  using MemoryClient::MemoryClient;
  // The base class sends first. If it throws, the lines below do not run, so sent holds only the
  // actions that went through.
  void sendAction(QVAction& action) override {
    MemoryClient::sendAction(action);
    Lines commands;
    for (int i = 0; i < action.getCommandCount(); ++i)
      commands.push_back(action.getCommand(i)->toString().c_str());
    sent.push_back(commands);
  }
  Sent sent;
};

// A level that can never be sent must not stay open, or it would block the delete as well. Ending
// it throws but closes it; destroying the title with it open throws too, yet the node is deleted
// in both cases.
TEST(TitleSceneTest, ALevelTooLongToSendGoesAndTheNodeIsStillDeleted) {
  const struct {
    const char* what;
    bool endFirst;
  } cases[] = {{"end, then destroy", true}, {"destroy with the level open", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryLog log;
    ServerScript server;
    SentActionsClient client(server);
    client.connect();
    CTitleScene scene("Z", 0);
    scene.setTitleName("Big");
    scene.nodeAddress(client, "");
    const std::string node = scene.nodeName().c_str();
    client.sent.clear();
    scene.begin(client);
    // The text alone has the maximum length of a packet, so together with the rest of its command
    // the action is bound to exceed it.
    const std::string text(kQVPacketMaxLength, 'x');
    client.setAttribute(scene.nodeAddress(client, "text"), "Text", NBXString(text.c_str()));
    const std::string tooLong = "Communication error, Packet too long to send, ";
    if (c.endFirst) {
      // Only the start of the message is compared; what follows it is left open.
      EXPECT_EQ(failureOf([&] { scene.end(client); }).rfind(tooLong, 0), 0u);
      // The level is gone here, unlike after an ordinary failed send, where the scene still counts
      // it.
      EXPECT_EQ(scene.depth(), 0);
      EXPECT_EQ(failureOf([&] { scene.destroy(client, ""); }), "");
      EXPECT_TRUE(log.reports().empty());
    } else {
      EXPECT_EQ(failureOf([&] { scene.destroy(client, ""); }).rfind(tooLong, 0), 0u);
      EXPECT_EQ(log.reports(), Lines{"ERROR |begin/end not balanced in title Big (1)"});
    }
    // The oversized action never got through, so the delete is the only one recorded since the
    // clear.
    EXPECT_EQ(client.sent, Sent{{"DeleteNode " + node}});
    EXPECT_EQ(client.getDepth(), 0);
    EXPECT_FALSE(scene.hasNode());
  }
}

// The action is built from copies of the list's commands, changed to suit this title: addresses
// move below its node and an empty transaction name becomes its zone. If the node is missing, its
// creation comes first.
TEST(TitleSceneTest, ExecuteActionCreatesTheNodeFirstAndAdaptsClones) {
  ComPtr<ComObject<CCommandList>> list;
  ASSERT_EQ(ComObject<CCommandList>::create(list), S_OK);
  RecordingBuilder builder;
  CTitleScene scene("Lower", 5);
  // Even an empty list gives an action, here with just the creation. The scene's channel 5 makes
  // it a channel action.
  builder.sendAction(*scene.executeAction(*list.get(), ""));
  const std::string node = scene.nodeName().c_str();
  EXPECT_EQ(builder.sent(), Sent{creation(node, "Lower")});
  EXPECT_EQ(builder.packets[0].actionClass, "QVChannelAction");
  EXPECT_EQ(builder.packets[0].channel, 5);

  list->append(new QVSetAttributeCommand("a", "Count", new NBXAttributeInt32(3)));
  list->append(new QVTransactionBeginCommand("", false));
  list->append(new QVDeleteNodeCommand("b/c"));
  // The given address goes between the node and each command's own: "a" becomes node + "/sub/a".
  // Running the list again with an empty address gives node + "/a", so the first run left no trace
  // in it.
  builder.sendAction(*scene.executeAction(*list.get(), "sub"));
  builder.sendAction(*scene.executeAction(*list.get(), ""));
  EXPECT_EQ(builder.sent()[1],
            (Lines{"Set " + node + "/sub/a:Count=3", "TransactionBegin Lower", "DeleteNode " + node + "/sub/b/c"}));
  EXPECT_EQ(builder.sent()[2], (Lines{"Set " + node + "/a:Count=3", "TransactionBegin Lower", "DeleteNode " + node + "/b/c"}));
  // The list keeps its own commands unchanged.
  builder.sendAction(*CTitleScene("Other", 0).executeAction(*list.get(), ""));
  // The fourth action is the other title's. Its commands 0 to 2 create the node, 3 is the set and
  // 4 the transaction's begin, which now has that title's zone as its name.
  EXPECT_EQ(builder.sent()[3][4], "TransactionBegin Other");
}

}  // namespace
