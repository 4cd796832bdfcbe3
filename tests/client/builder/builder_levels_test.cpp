/*
 * Checks how a builder groups commands into levels and turns levels into packets. A command given
 * with no level open goes out at once; otherwise it collects in the innermost level until an end
 * merges that level into the one below or sends it. Most tests drive a RecordingBuilder through
 * begin, end, flush, rollback or replay calls, then compare the described commands it sent and the
 * trace lines it wrote. Levels belong to a channel and the channel choice to a thread, so calls
 * must run on the right channel to reach a level.
 */
#include "client/action/immediate_action.h"
#include "client/command/effect_commands.h"
#include "client/command/node_commands.h"
#include "tests/support/failure_text.h"
#include "tests/support/item_hex.h"
#include "tests/support/recording_builder.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Lines = std::vector<std::string>;

TEST(BuilderLevelsTest, WithoutLevelsEachCommandIsAPacketOfItsOwn) {
  RecordingBuilder builder;
  builder.deleteEffect("a");
  builder.deleteEffect("b");
  builder.deleteEffect("c");
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect a"}, {"DeleteEffect b"}, {"DeleteEffect c"}}));
  ASSERT_EQ(builder.packets.size(), 3u);
  // Even a lone command travels inside an action: the action's class name, a marker, the command
  // count 1, then the command with its own name, marker and target.
  EXPECT_EQ(hexOf(builder.packets[0].payload),
            items({newObjectItem("QVImmediateAction"), kMarker, uint32Item(1),
                   newObjectItem("QVDeleteEffectCommand"), kMarker, stringItem("a")}));
  EXPECT_TRUE(builder.debugLines().empty());
}

TEST(BuilderLevelsTest, FirstBeginOpensAnActionANestedOneAMergedLevel) {
  RecordingBuilder builder;
  // The return value is the depth before the call, 0 and then 1, while getDepth() ends at 2. It is
  // also the number to give flush or rollback to get back to this point.
  EXPECT_EQ(builder.beginImmediate(true), 0);
  builder.deleteEffect("a");
  EXPECT_EQ(builder.beginImmediate(true), 1);
  builder.deleteEffect("b");
  EXPECT_EQ(builder.getDepth(), 2);
  builder.end();
  // The inner end only moves b behind a in the outer action, so nothing is sent before the outer
  // end.
  EXPECT_TRUE(builder.packets.empty());
  builder.end();
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect a", "DeleteEffect b"}}));
  EXPECT_EQ(builder.packets[0].actionClass, "QVImmediateAction");
  EXPECT_EQ(builder.debugLines(), (Lines{"beginImmediate , channel 0",
                                         "beginImmediate (nested), channel 0", "end (merge)",
                                         "end (sending)"}));
}

// A begin that is not nested, with a level open, opens a second top-level
// action: its end sends it alone.
TEST(BuilderLevelsTest, UnnestedBeginOnAnOpenLevelSendsByItself) {
  RecordingBuilder builder;
  builder.beginImmediate(false);
  builder.deleteEffect("outer");
  EXPECT_EQ(builder.beginImmediate(false), 1);
  builder.deleteEffect("inner");
  builder.end();
  // The inner action closes first and so goes out first; the outer level still holds its own
  // command.
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect inner"}}));
  builder.end();
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect inner"}, {"DeleteEffect outer"}}));
}

TEST(BuilderLevelsTest, MergingCloseATransactionBegunInTheLevel) {
  RecordingBuilder builder;
  builder.beginImmediate(true);
  builder.transactionBegin("t", false);
  builder.beginImmediate(true);
  builder.transactionBegin("u", true);
  builder.end();
  builder.end();
  // Only u gets a TransactionEnd. It was left open in a level that closes by merging, whereas t
  // sits in the level that is sent, and a sending end adds nothing.
  EXPECT_EQ(builder.sent(), (Sent{{"TransactionBegin t", "TransactionBegin u", "TransactionEnd"}}));
  EXPECT_EQ(builder.debugLines(),
            (Lines{"beginImmediate , channel 0", "beginImmediate (nested), channel 0",
                   "end (merge)", "transactionEnd() implicit due to merge", "end (sending)"}));
}

// One flag per level, not a count: what a level's own commands begin and
// end decides, whatever happens in the levels around it.
TEST(BuilderLevelsTest, EachLevelTracksOnlyItsLastTransactionCommand) {
  const struct {
    const char* what;
    std::function<void(RecordingBuilder&)> steps;
    std::vector<std::string> sent;
  } cases[] = {
      {"ended inside the level",
       [](RecordingBuilder& b) {
         b.beginImmediate(true);
         b.beginImmediate(true);
         b.transactionBegin("t", false);
         b.transactionEnd();
         b.end();
         b.end();
       },
       {"TransactionBegin t", "TransactionEnd"}},
      {"two begins, one end",
       [](RecordingBuilder& b) {
         b.beginImmediate(true);
         b.beginImmediate(true);
         b.transactionBegin("t", false);
         // The second begin sets a flag that is already set, and the single end clears it. The
         // merge therefore adds nothing, and two begins go out with one end.
         b.transactionBegin("u", false);
         b.transactionEnd();
         b.end();
         b.end();
       },
       {"TransactionBegin t", "TransactionBegin u", "TransactionEnd"}},
      {"begun in the parent, ended in the child",
       [](RecordingBuilder& b) {
         b.beginImmediate(true);
         b.beginImmediate(true);
         b.transactionBegin("t", false);
         b.beginImmediate(true);
         // This end counts for the child level only. The parent's flag stays set, so merging the
         // parent adds a second TransactionEnd although the first already closed t.
         b.transactionEnd();
         b.end();
         b.end();
         b.end();
       },
       {"TransactionBegin t", "TransactionEnd", "TransactionEnd"}},
      {"begun in the top level",
       [](RecordingBuilder& b) {
         b.beginImmediate(true);
         b.transactionBegin("t", false);
         // This level closes by sending, not merging, so the open transaction goes out without an
         // implicit end.
         b.end();
       },
       {"TransactionBegin t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingBuilder builder;
    c.steps(builder);
    EXPECT_EQ(builder.sent(), Sent{c.sent});
  }
}

TEST(BuilderLevelsTest, RollbackAnswersTrueWhenItRemovedNothing) {
  RecordingBuilder builder;
  // True means there was no level to remove, here because the depth is 0.
  EXPECT_TRUE(builder.rollback(0));
  for (int i = 0; i < 3; ++i) {
    builder.beginImmediate(true);
    builder.deleteEffect("x");
  }
  // At depth 3, levels 5 and 3 are not below the depth, and -1 is not taken as 0, so all three
  // levels stay open.
  EXPECT_TRUE(builder.rollback(5));
  EXPECT_TRUE(builder.rollback(3));
  EXPECT_TRUE(builder.rollback(-1));
  // Clearing the trace drops the three begin lines, which shows that removing three levels writes
  // a single rollback line.
  builder.debug.str("");
  EXPECT_FALSE(builder.rollback(0));
  EXPECT_EQ(builder.getDepth(), 0);
  EXPECT_EQ(builder.debugLines(), (Lines{"rollback 0 3"}));
  EXPECT_TRUE(builder.packets.empty());
  // Back at depth 0 the next command is sent at once, and none of the dropped x commands comes
  // with it.
  builder.deleteEffect("after");
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect after"}}));
}

TEST(BuilderLevelsTest, RollbackKeepsTheLevelsAtAndBelowItsLevel) {
  RecordingBuilder builder;
  builder.beginImmediate(true);
  builder.deleteEffect("kept");
  builder.beginImmediate(true);
  builder.deleteEffect("dropped");
  builder.beginImmediate(true);
  // Going from depth 3 to 1 removes the two upper levels, the empty one and the one with
  // "dropped". The bottom level can still be ended as usual.
  EXPECT_FALSE(builder.rollback(1));
  EXPECT_EQ(builder.getDepth(), 1);
  builder.end();
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect kept"}}));
}

TEST(BuilderLevelsTest, FlushEndsLevelsDownToItsLevel) {
  RecordingBuilder builder;
  for (int i = 0; i < 3; ++i) {
    builder.beginImmediate(true);
    builder.deleteEffect(NBXString::format("d%d", i));
  }
  builder.debug.str("");
  // Flush works by calling end until the depth is 1, and returns the depth it reached. Both ends
  // merge, d2 into d1 and then into d0, so no packet appears yet.
  EXPECT_EQ(builder.flush(1), 1);
  EXPECT_TRUE(builder.packets.empty());
  EXPECT_EQ(builder.debugLines(), (Lines{"flush", "end (merge)", "end (merge)"}));
  // A negative level ends nothing and returns the present depth, 1.
  EXPECT_EQ(builder.flush(-1), 1);
  // Ending the last level sends it, with the commands still in the order they were given.
  EXPECT_EQ(builder.flush(0), 0);
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect d0", "DeleteEffect d1", "DeleteEffect d2"}}));
  EXPECT_EQ(builder.flush(0), 0);
}

TEST(BuilderLevelsTest, EndWithNothingOpenOnlyWritesItsLine) {
  RecordingBuilder builder;
  builder.end();
  EXPECT_TRUE(builder.packets.empty());
  EXPECT_EQ(builder.debugLines(), (Lines{"end (no begin!)"}));
}

TEST(BuilderLevelsTest, WithTracingOffNoLineIsWritten) {
  RecordingBuilder builder;
  // The steps below take the paths that trace when it is on: an unmatched end, both kinds of
  // begin, a merge with an implicit transaction end, a flush and a rollback.
  builder.tracing = false;
  builder.end();
  builder.beginImmediate(true);
  builder.beginImmediate(true);
  builder.transactionBegin("t", false);
  builder.flush(0);
  builder.beginImmediate(true);
  builder.rollback(0);
  EXPECT_EQ(builder.debug.str(), "");
  // The packet comes from the flush; the level begun after it is rolled back and sends nothing.
  EXPECT_EQ(builder.packets.size(), 1u);
}

// A failed send at depth 0 deletes the command with its action; a failed
// send at an end keeps the level open, so that a later end sends it.
TEST(BuilderLevelsTest, FailedSends) {
  RecordingBuilder builder;
  // Just one send fails; the sends after it work again, which lets the retried end below succeed.
  builder.failingSends = 1;
  EXPECT_EQ(failureOf([&] { builder.deleteEffect("lost"); }), "Illegal State Exception, send failed");
  EXPECT_EQ(builder.getDepth(), 0);

  builder.beginImmediate(true);
  builder.deleteEffect("kept");
  builder.failingSends = 1;
  EXPECT_EQ(failureOf([&] { builder.end(); }), "Illegal State Exception, send failed");
  EXPECT_EQ(builder.getDepth(), 1);
  builder.end();
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect kept"}}));
}

TEST(BuilderLevelsTest, ChannelActionsCarryTheirChannel) {
  RecordingBuilder builder;
  builder.setChannel(3);
  builder.deleteEffect("now");
  builder.beginImmediate(true);
  builder.beginImmediate(true);
  builder.deleteEffect("later");
  builder.end();
  builder.end();
  ASSERT_EQ(builder.packets.size(), 2u);
  for (const auto& packet : builder.packets) {
    EXPECT_EQ(packet.actionClass, "QVChannelAction");
    EXPECT_EQ(packet.channel, 3);
  }
  // A channel action writes its channel as an int32 item after the commands. The payload of an
  // immediate action stops at the last command.
  EXPECT_EQ(hexOf(builder.packets[0].payload),
            items({newObjectItem("QVChannelAction"), kMarker, uint32Item(1),
                   newObjectItem("QVDeleteEffectCommand"), kMarker, stringItem("now"),
                   int32Item(3)}));
  // The sending line names channel 3 but has no such suffix on channel 0. The command sent without
  // a level leaves no line.
  EXPECT_EQ(builder.debugLines(),
            (Lines{"beginImmediate , channel 3", "beginImmediate (nested), channel 3",
                   "end (merge)", "end (sending), channel 3"}));
}

TEST(BuilderLevelsTest, TheChannelIsChosenPerThread) {
  Watchdog watchdog;
  RecordingBuilder builder;
  builder.setDefaultChannel(5);
  // This thread leaves its level on channel 2 open when it finishes.
  HelperThread([&] {
    builder.setChannel(2);
    builder.beginImmediate(true);
    builder.deleteEffect("on 2");
  }).join();
  // The helper's choice did not reach this thread, which still uses the default. Its command goes
  // out at once, as the open level is on channel 2.
  EXPECT_EQ(builder.currentChannel(), 5);
  builder.deleteEffect("on 5");
  // A new thread starts on the default channel too. After choosing channel 2 it can end the level
  // another thread began, because levels are kept by channel and not by thread.
  HelperThread([&] {
    EXPECT_EQ(builder.currentChannel(), 5);
    builder.setChannel(2);
    builder.end();
  }).join();
  ASSERT_EQ(builder.packets.size(), 2u);
  EXPECT_EQ(builder.packets[0].channel, 5);
  EXPECT_EQ(builder.packets[1].channel, 2);
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect on 5"}, {"DeleteEffect on 2"}}));
}

TEST(BuilderLevelsTest, ChannelNumbersAtTheEdges) {
  RecordingBuilder builder;
  builder.setDefaultChannel(7);
  builder.setChannel(INT_MAX);
  EXPECT_EQ(builder.currentChannel(), INT_MAX);
  // Negative numbers are channels too, and so is 0. Of the values tried here, -1 alone drops the
  // thread's choice and brings back the default 7.
  builder.setChannel(INT_MIN);
  EXPECT_EQ(builder.currentChannel(), INT_MIN);
  builder.setChannel(0);
  EXPECT_EQ(builder.currentChannel(), 0);
  builder.setChannel(-1);
  EXPECT_EQ(builder.currentChannel(), 7);
}

TEST(BuilderLevelsTest, DiscardAllDropsTheLevelsOfEveryChannel) {
  RecordingBuilder builder;
  for (int channel : {0, 1, 2}) {
    builder.setChannel(channel);
    builder.beginImmediate(true);
    builder.beginImmediate(true);
    builder.deleteEffect("x");
  }
  builder.discardAll();
  for (int channel : {0, 1, 2}) {
    builder.setChannel(channel);
    EXPECT_EQ(builder.getDepth(), 0);
    // With its levels gone, an end on each channel finds nothing to send.
    builder.end();
  }
  EXPECT_TRUE(builder.packets.empty());
}

TEST(BuilderLevelsTest, ReplaySendsClonesInOneLevel) {
  RecordingBuilder builder;
  QVImmediateAction recorded;
  recorded.addCommand(new QVDeleteEffectCommand("a"));
  recorded.addCommand(new QVPreloadCommand("b"));
  // With no level open the replay opens its own, so both commands share one packet instead of
  // going out in two.
  builder.replayAction(recorded);
  builder.beginImmediate(true);
  builder.deleteEffect("before");
  // Inside an open level the replayed commands are merged behind "before" and wait for the outer
  // end.
  builder.replayAction(recorded);
  builder.end();
  EXPECT_EQ(builder.sent(),
            (Sent{{"DeleteEffect a", "PreloadCommand b"},
                  {"DeleteEffect before", "DeleteEffect a", "PreloadCommand b"}}));
  // The recorded action keeps its own two commands, which is why it can be replayed twice.
  EXPECT_EQ(recorded.getCommandCount(), 2);
}

// A command that cannot be cloned, or a null entry, takes the replay's own
// level away again; the levels below stay as they were.
TEST(BuilderLevelsTest, FailedReplayLeavesNoLevelOpen) {
  QVImmediateAction withBase;
  // In both actions a good command comes first, so the replay fails when a clone of it is already
  // in the new level.
  withBase.addCommand(new QVDeleteEffectCommand("a"));
  withBase.addCommand(new QVCommandWithTarget("base"));
  QVImmediateAction withNull;
  withNull.addCommand(new QVDeleteEffectCommand("a"));
  // Adding the null is accepted; the failure comes when the action is replayed.
  withNull.addCommand(nullptr);
  const struct {
    const QVAction& action;
    const char* failure;
  } cases[] = {
      {withBase, "Clone not implemented"},
      {withNull, "Null pointer to QVCommand"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    RecordingBuilder builder;
    EXPECT_EQ(failureOf([&] { builder.replayAction(c.action); }), c.failure);
    EXPECT_EQ(builder.getDepth(), 0);
    builder.beginImmediate(true);
    builder.deleteEffect("open");
    EXPECT_EQ(failureOf([&] { builder.replayAction(c.action); }), c.failure);
    EXPECT_EQ(builder.getDepth(), 1);
    builder.end();
    // The clone of "a" went away with the replay's level and does not show up in the outer one.
    EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect open"}}));
  }
}

}  // namespace
