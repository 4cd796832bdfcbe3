/*
 * Checks the wire form and behavior of the transaction, zone state, callback, message, wait and
 * preview commands. A table pairs each command with its expected body and text, and the shared row
 * check writes, reads, clones and truncates it. Separate tests cover what a row cannot: the
 * unregistered transaction base, the filling in of zone names, and reads into a command that
 * already has content or from another string item.
 */
#include "client/command/control_commands.h"
#include "client/command/set_zone_state_command.h"
#include "client/command/transaction_commands.h"

#include "tests/client/command/command_test_support.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

namespace {

QVZonesState zonesOf(std::initializer_list<std::pair<const char*, bool>> entries) {
  QVZonesState zones;
  for (const auto& entry : entries) zones.set(entry.first, entry.second);
  return zones;
}

// row() takes ownership of each new command and makes its blank with the default constructor, so a
// class listed here needs one. A class may have several rows, one for each form of its body.
std::vector<CommandRow> controlRows() {
  return {
      // The flag is a uint8 item after the name.
      row("QVTransactionBeginCommand", new QVTransactionBeginCommand("t", true),
          items({kMarker, stringItem("t"), uint8Item(1)}), "TransactionBegin t"),
      row("QVTransactionStopCommand", new QVTransactionStopCommand("t"),
          items({kMarker, stringItem("t")}), "TransactionStop t"),
      row("QVTransactionRollCommand", new QVTransactionRollCommand("t"),
          items({kMarker, stringItem("t")}), "TransactionRoll t"),
      // The marker alone.
      row("QVTransactionEndCommand", new QVTransactionEndCommand, kMarker, "TransactionEnd"),
      row("QVSetZoneStateCommand", new QVSetZoneStateCommand(QVZonesState()),
          items({kMarker, uint32Item(0)}), "SetZone"),
      row("QVSetZoneStateCommand", new QVSetZoneStateCommand(zonesOf({{"z", true}})),
          items({kMarker, uint32Item(1), stringItem("z"), uint8Item(1)}), "SetZone"),
      row("QVCallbackCommand", new QVCallbackCommand(-7), items({kMarker, int32Item(-7)}),
          "Callback -7"),
      // The only type 14 string item of the commands.
      row("QVMessageCommand", new QVMessageCommand(NBXWString(L"hi")),
          items({kMarker, stringItem("hi", 0x0E)}), "Message hi"),
      row("QVWaitCommand", new QVWaitCommand(40), items({kMarker, int32Item(40)}), "Wait 40"),
      // From an id alone: mode 0 and the two further values 0.
      row("QVPreviewCommand", new QVPreviewCommand(3),
          items({kMarker, int32Item(3), int32Item(0), int32Item(0), int32Item(0)}),
          "Preview 3 type 0"),
      row("QVPreviewCommand", new QVPreviewCommand(3, QVPreviewCommand::kSequenceEnd),
          items({kMarker, int32Item(3), int32Item(2), int32Item(0), int32Item(0)}),
          "Preview 3 type 2"),
  };
}

}  // namespace

TEST(ControlCommandTest, BodiesDescribeTextsReadsAndClones) { expectCommandRows(controlRows()); }

TEST(ControlCommandTest, TheTransactionBaseIsNoCommandOfItsOwn) {
  QVTransactionBaseCommand base("t");
  // The base reports the class of QVCommand, so it would fail the class name and superclass checks
  // of the rows and is tested by hand.
  EXPECT_EQ(base.getClass(), QVCommand::staticClass());
  EXPECT_EQ(textOf(base), "TransactionBase t");
  // The base writes the marker and the name itself, the same body the stop and roll commands have.
  EXPECT_EQ(bodyHex(base), items({kMarker, stringItem("t")}));
  // The clone call throws, so the delete is not reached; it would free the copy if one came back.
  EXPECT_EQ(failureOf([&] { delete base.clone(); }), "Clone not implemented");
}

TEST(ControlCommandTest, ApplyZoneNameNamesOnlyUnnamedTransactions) {
  QVTransactionRollCommand named("t");
  named.applyZoneName("z");
  EXPECT_EQ(named.getTransactionName(), "t");

  QVTransactionBeginCommand unnamed("", false);
  unnamed.applyZoneName("z");
  // A node prefix leaves transaction names alone: the text stays "z" and does not become "Root/z".
  unnamed.applyNodePrefix("Root");
  EXPECT_EQ(textOf(unnamed), "TransactionBegin z");

  QVCallbackCommand callback(1);
  // A command without a zone accepts the call and stays as it was.
  callback.applyZoneName("z");
  EXPECT_EQ(textOf(callback), "Callback 1");
}

TEST(ControlCommandTest, ApplyZoneNameMovesTheUnnamedZoneState) {
  // The entry with the empty name moves to "z" with its value, be it true or false. An existing
  // "z" is replaced: false under "z" and true under the empty name leave one entry, "z" true.
  const struct {
    const char* what;
    QVZonesState before;
    QVZonesState after;
  } cases[] = {
      {"unnamed only", zonesOf({{"", true}}), zonesOf({{"z", true}})},
      {"overwrites the zone", zonesOf({{"z", false}, {"", true}}), zonesOf({{"z", true}})},
      {"keeps the others", zonesOf({{"y", true}, {"", false}}), zonesOf({{"y", true}, {"z", false}})},
      {"no unnamed entry", zonesOf({{"z", false}, {"y", true}}), zonesOf({{"z", false}, {"y", true}})},
  };
  for (const auto& c : cases) {
    QVSetZoneStateCommand command(c.before);
    command.applyZoneName("z");
    const QVZonesState& zones = command.getZones();
    // The loop below looks up expected names only, so the size check is what catches an unnamed
    // entry left behind.
    EXPECT_EQ(zones.size(), c.after.size()) << c.what;
    for (const auto& entry : c.after) {
      ASSERT_TRUE(zones.has(entry.first)) << c.what;
      EXPECT_EQ(zones.get(entry.first), entry.second) << c.what;
    }
  }
}

TEST(ControlCommandTest, ReadingAZoneTableReplacesTheOldOne) {
  QVSetZoneStateCommand command(zonesOf({{"old", true}}));
  readHex(command, items({kMarker, uint32Item(1), stringItem("z"), uint8Item(0)}));
  // A read that added to the old table would give two entries here.
  EXPECT_EQ(command.getZones().size(), 1u);
  EXPECT_TRUE(command.getZones().has("z"));
}

TEST(ControlCommandTest, AMessageReadsFromEitherStringItem) {
  QVMessageCommand message;
  // This item has the default string type, not the type 14 the command itself writes, and must
  // give the same text.
  readHex(message, items({kMarker, stringItem("plain")}));
  EXPECT_EQ(textOf(message), "Message plain");
}
