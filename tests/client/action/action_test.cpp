/*
 * Checks how actions own, write, read and merge commands. Expected streams are spelled out as hex
 * items and compared with what an action writes, or fed to its read. TestCountedCommand makes
 * ownership visible: its destructor appends to a static list that all tests share, so the fixture
 * empties that list before each test. An action's body is a marker, a command count and the
 * commands, and a channel action adds its channel number at the end. Reading is all or nothing:
 * after a failure the action holds what it held before.
 */
#include "client/action/action.h"
#include "client/action/channel_action.h"
#include "client/action/immediate_action.h"

#include "client/command/command_fields.h"
#include "client/command/node_commands.h"
#include "client/command/set_attribute_command.h"
#include "client/command/transaction_commands.h"
#include "object/attribute/attribute_int32.h"
#include "object/reflection/class.h"
#include "object/reflection/class_registration.h"
#include "tests/object/stream/stream_test_objects.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/item_hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A command that, unlike every real one, can be created by its class name,
// so that actions can be read with commands in them. It records the value of
// every instance that dies.
class TestCountedCommand : public QVCommandBody<TestCountedCommand, QVCommand> {
public:
  // The default argument lets the class be created without a value; a read then fills value_
  // through fields().
  explicit TestCountedCommand(int value = 0) : value_(value) {}

  // A clone carries the same value and logs its own death, so a copied command shows up twice in
  // deaths.
  NBXObject* clone() const override { return new TestCountedCommand(*this); }
  const NBXClass* getClass() const override { return staticClass(); }
  static NBXClass* staticClass() {
    static NBXClass* const type = defineTestClass<TestCountedCommand>("TestCountedCommand");
    return type;
  }

  // Self is deduced, so one field list can serve a const command as well as a mutable one. The
  // single int32 here must match the item countedItem() puts after the marker.
  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.int32(self.value_);
  }

  int value() const { return value_; }

  // Static because the commands are gone by the time a test looks. The entries stand in order of
  // destruction.
  static inline std::vector<int> deaths;

  ~TestCountedCommand() override { deaths.push_back(value_); }

private:
  int value_;
};
const NBXClassRegistration registerTestCounted(&TestCountedCommand::staticClass);

// The stream form of one counted command: its class, the marker, then the one int32 that fields()
// lists.
std::string countedItem(int value) {
  return items({newObjectItem("TestCountedCommand"), kMarker, int32Item(value)});
}

// The object item the action goes out as.
std::string objectHex(const QVAction& action) {
  return hexOf(written([&](NBXPersistentOutputStream& out) { out.writeObject(&action); }));
}

// Takes a body that starts at the marker, without the leading class item that objectHex() yields,
// because the action already exists and is read in place.
void readHex(QVAction& action, const std::string& hex) { readInto(bytesOfHex(hex), action); }

// A null entry and a command of another class both show as -1, since dynamic_cast gives null for
// either. Counted commands in these tests therefore use positive values.
std::vector<int> valuesOf(const QVAction& action) {
  std::vector<int> values;
  for (int i = 0; i < action.getCommandCount(); ++i) {
    auto* counted = dynamic_cast<TestCountedCommand*>(action.getCommand(i));
    values.push_back(counted ? counted->value() : -1);
  }
  return values;
}

// The action takes over each new command and deletes it later, so nothing is freed here.
void addCounted(QVAction& action, std::initializer_list<int> values) {
  for (int value : values) action.addCommand(new TestCountedCommand(value));
}

class ActionTest : public ::testing::Test {
protected:
  // The list outlives a single test, so deaths left by an earlier one would otherwise be counted
  // here.
  ActionTest() { TestCountedCommand::deaths.clear(); }
};

}  // namespace

TEST_F(ActionTest, EmptyForms) {
  QVChannelAction channel;
  channel.setChannel(3);
  EXPECT_EQ(objectHex(channel),
            items({newObjectItem("QVChannelAction"), kMarker, uint32Item(0), int32Item(3)}));
  EXPECT_EQ(objectHex(QVChannelAction()),
            items({newObjectItem("QVChannelAction"), kMarker, uint32Item(0), int32Item(0)}));
  EXPECT_EQ(objectHex(QVImmediateAction()),
            items({newObjectItem("QVImmediateAction"), kMarker, uint32Item(0)}));
  // A merged level goes out as an immediate action, without a channel.
  EXPECT_EQ(objectHex(QVMergedAction()),
            items({newObjectItem("QVImmediateAction"), kMarker, uint32Item(0)}));
  EXPECT_EQ(QVMergedAction().getChannel(), 0);
}

// A null entry is counted and written as a null object item, so two real commands and one null
// give a count of 3. The channel number 2 follows the last command.
TEST_F(ActionTest, EveryCommandIsWrittenInFull) {
  QVChannelAction action;
  action.setChannel(2);
  action.addCommand(new QVDeleteNodeCommand("a"));
  action.addCommand(nullptr);
  action.addCommand(new QVSetAttributeCommand("t", "x", new NBXAttributeInt32(5)));
  NBXAttributeInt32 five(5);
  EXPECT_EQ(objectHex(action),
            items({newObjectItem("QVChannelAction"), kMarker, uint32Item(3),
                   newObjectItem("QVDeleteNodeCommand"), kMarker, stringItem("a"), kNullObjectItem,
                   newObjectItem("QVSetAttributeCommand"), kMarker, stringItem("t"), stringItem("x"),
                   newObjectItem("NBXAttributeInt32"), bodyHex(five), int32Item(2)}));
}

TEST_F(ActionTest, ClassesAreRegisteredWithoutConstructors) {
  const struct {
    const char* name;
    NBXClass* superclass;
  } cases[] = {
      {"QVAction", NBXPersistent::staticClass()},
      {"QVChannelAction", QVAction::staticClass()},
      {"QVImmediateAction", QVAction::staticClass()},
  };
  for (const auto& c : cases) {
    NBXClass* type = NBXClass::forName(c.name);
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_EQ(type->getModifiers(), 1u) << c.name;
    // An assertion that ends the test, because the next line asks for superclass 0.
    ASSERT_EQ(type->getSuperclassCount(), 1) << c.name;
    EXPECT_EQ(type->getSuperclass(0), c.superclass) << c.name;
    EXPECT_EQ(type->getConstructorCount(), 0) << c.name;
  }
  EXPECT_EQ(QVChannelAction().getClass(), NBXClass::forName("QVChannelAction"));
  // A merged action has no class of its own and reports the immediate one, which fits the class
  // name it is written under.
  EXPECT_EQ(QVMergedAction().getClass(), QVImmediateAction::staticClass());
  EXPECT_EQ(NBXClass::forName("QVMergedAction"), nullptr);
}

TEST_F(ActionTest, MovingCommandsAppendsThemInOrder) {
  QVImmediateAction target;
  addCounted(target, {1, 2});
  {
    QVChannelAction source;
    addCounted(source, {3, 4, 5});
    // The source is destroyed at the end of this block. If it still owned the moved commands, 3, 4
    // and 5 would appear in deaths and the target would hold dangling pointers.
    target.moveCommandsFrom(source);
    EXPECT_EQ(source.getCommandCount(), 0);
  }
  EXPECT_TRUE(TestCountedCommand::deaths.empty());
  EXPECT_EQ(valuesOf(target), (std::vector<int>{1, 2, 3, 4, 5}));
  // Moving an action into itself must neither duplicate the commands nor lose them.
  target.moveCommandsFrom(target);
  EXPECT_EQ(valuesOf(target), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Deletion runs from the back: 3, then the null, which logs nothing, then 2 and 1.
TEST_F(ActionTest, DestroyingDeletesTheCommandsLastFirst) {
  {
    QVImmediateAction action;
    addCounted(action, {1, 2});
    action.addCommand(nullptr);
    addCounted(action, {3});
  }
  EXPECT_EQ(TestCountedCommand::deaths, (std::vector<int>{3, 2, 1}));
}

// Begin opens the transaction, stop leaves it open and only end closes it. The null is dropped
// here, whereas channel and immediate actions keep it as an entry.
TEST_F(ActionTest, AMergedLevelSkipsNullAndTracksTheTransaction) {
  QVMergedAction merged;
  merged.addCommand(nullptr);
  EXPECT_EQ(merged.getCommandCount(), 0);
  merged.addCommand(new QVTransactionBeginCommand("t", false));
  EXPECT_TRUE(merged.isInTransaction());
  merged.addCommand(new QVTransactionStopCommand("t"));
  EXPECT_TRUE(merged.isInTransaction());
  merged.addCommand(new QVTransactionEndCommand);
  EXPECT_FALSE(merged.isInTransaction());
  EXPECT_EQ(merged.getCommandCount(), 3);

  // Reading hands the entries to the same addCommand.
  readHex(merged, items({kMarker, uint32Item(2), kNullObjectItem, countedItem(1)}));
  // The stream announces two entries, but the null is skipped, so the count goes from 3 to 4.
  EXPECT_EQ(merged.getCommandCount(), 4);
}

// Commands accumulate over reads while the channel is replaced: 9 is held, the first read adds 1
// and a null, the second adds 2, and the channel goes from 4 to 5.
TEST_F(ActionTest, ReadingAppendsAfterTheCommandsHeld) {
  QVChannelAction action;
  addCounted(action, {9});
  readHex(action, items({kMarker, uint32Item(2), countedItem(1), kNullObjectItem, int32Item(4)}));
  readHex(action, items({kMarker, uint32Item(1), countedItem(2), int32Item(5)}));
  EXPECT_EQ(valuesOf(action), (std::vector<int>{9, 1, -1, 2}));
  EXPECT_EQ(action.getChannel(), 5);

  // An immediate action's body ends with its commands, so no channel item follows the count.
  QVImmediateAction immediate;
  readHex(immediate, items({kMarker, uint32Item(0)}));
  EXPECT_EQ(immediate.getCommandCount(), 0);
}

TEST_F(ActionTest, AReferenceToAnEarlierCommandGivesACopyOfItsOwn) {
  {
    QVImmediateAction action;
    // The second entry refers back to the first command instead of spelling out a new one. Storing
    // the same pointer twice would make the action delete it twice, so each entry needs its own
    // object.
    readHex(action, items({kMarker, uint32Item(2), countedItem(7), "DA 0C 00 00 00 01"}));
    ASSERT_EQ(valuesOf(action), (std::vector<int>{7, 7}));
    EXPECT_NE(action.getCommand(0), action.getCommand(1));
  }
  EXPECT_EQ(TestCountedCommand::deaths, (std::vector<int>{7, 7}));
}

// Each case breaks off at a different point, the last one after all commands have been read and
// only the channel is lacking. Commands already read must be deleted, while the held command 9 and
// channel 8 stay.
TEST_F(ActionTest, AFailedReadDeletesWhatItReadAndChangesNothing) {
  const struct {
    const char* what;
    std::string body;
    const char* failure;
    std::vector<int> deleted;
  } cases[] = {
      {"a command class that cannot be created",
       items({kMarker, uint32Item(3), countedItem(1), countedItem(2),
              newObjectItem("QVDeleteNodeCommand"), kMarker, stringItem("a"), int32Item(3)}),
       "Persistent read failed, Null pointer", {1, 2}},
      {"an object that is no command",
       items({kMarker, uint32Item(2), countedItem(1), newObjectItem("NBXAttributeInt32"),
              bodyHex(NBXAttributeInt32(2)), int32Item(3)}),
       "Persistent read failed", {1}},
      {"the list ends early", items({kMarker, uint32Item(3), countedItem(1), countedItem(2)}),
       "Persistent read failed, Incorrect data length", {1, 2}},
      {"the channel is missing", items({kMarker, uint32Item(2), countedItem(1), countedItem(2)}),
       "Persistent read failed, Incorrect data length", {1, 2}},
  };
  for (const auto& c : cases) {
    // The previous round's action logged its 9 when it went out of scope, so the list is emptied
    // for each case.
    TestCountedCommand::deaths.clear();
    QVChannelAction action;
    action.setChannel(8);
    addCounted(action, {9});
    NBXPersistentInputStreamBuffer in(bufferOf(bytesOfHex(c.body)));
    try {
      action.read(in);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const NBXPersistentReadException& e) {
      // rfind with position 0 tests for a prefix, so a message may carry more detail after the
      // expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.failure, 0), 0u) << c.what << ": " << e.what();
    }
    // Copied while the action is still alive, so its own 9 is not among the deaths. Sorting leaves
    // the order of deletion after a failure open.
    std::vector<int> deaths = TestCountedCommand::deaths;
    std::sort(deaths.begin(), deaths.end());
    EXPECT_EQ(deaths, c.deleted) << c.what;
    EXPECT_EQ(valuesOf(action), std::vector<int>{9}) << c.what;
    EXPECT_EQ(action.getChannel(), 8) << c.what;
  }
}

// The count claims 2147483647 entries but one null follows. Reserving that many 8-byte pointers up
// front would ask for about 16 GiB, so the list may grow only as entries arrive.
TEST_F(ActionTest, NothingIsReservedFromThePeersCount) {
  QVImmediateAction action;
  AllocationProbe::largest = 0;
  NBXPersistentInputStreamBuffer in(
      bufferOf(bytesOfHex(items({kMarker, uint32Item(0x7FFFFFFF), kNullObjectItem}))));
  EXPECT_THROW(action.read(in), NBXPersistentReadException);
  EXPECT_LT(AllocationProbe::largest, 4096u);
  // The null that was read before the data ran out is not kept either.
  EXPECT_EQ(action.getCommandCount(), 0);
}
