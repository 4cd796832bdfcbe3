// Recording commands: what each method records, the checks that refuse a
// call (and record nothing), new-address splits, callback ids, animations,
// and recording from two threads at once.
#include "client/builder/command_factory.h"
#include "client/command/set_zone_state_command.h"
#include "com/framework/object.h"
#include "com/framework/variant.h"
#include "com/objects/animation.h"
#include "com/objects/command_list.h"
#include "object/reflection/class.h"
#include "tests/com/com_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The recorded commands as "<class>: <describe text>".
class Recorded : public CCommandList::CommandVisitor {
public:
  // Keeps text only, never the command pointer, so the list stays the owner of its commands.
  void visit(QVCommand* command) override {
    texts.push_back(std::string(command->getClass()->getName().c_str()) + ": " + command->toString().c_str());
  }
  std::vector<std::string> texts;
};

// Owned BSTR arguments for one call.
struct Text {
  // A null text gives a null BSTR, which SysFreeString accepts in the destructor.
  explicit Text(const wchar_t* text) : value(text ? SysAllocString(text) : nullptr) {}
  ~Text() { SysFreeString(value); }
  // Lends the string for the call; the struct still frees it. It must therefore outlive the call
  // and must not be copied, or the string would be freed twice.
  operator BSTR() const { return value; }
  BSTR value;
};

class CommandListTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(ComObject<CCommandList>::create(list), S_OK); }

  std::vector<std::string> recorded() const {
    Recorded visitor;
    list->accept(visitor);
    return visitor.texts;
  }

  ComPtr<ComObject<CCommandList>> list;
};

TEST_F(CommandListTest, EachMethodRecordsItsCommand) {
  // The address "x//y/" has empty parts on purpose. They are dropped, so createNode records x/y.
  // loadScene splits the same address into parent x and the name y, and its text shows only the
  // parent.
  Text a(L"a"), b(L"b/c"), group(L"Group"), x(L"x//y/"), fx(L"Blur"), name(L"n"), scene(L"S"), act(L"Act"),
      tx(L"T"), anim(L"Anim"), attr(L"Visible");
  EXPECT_EQ(list->stopAnimation(anim, a), S_OK);
  EXPECT_EQ(list->set(a, attr, integerValue(5)), S_OK);
  EXPECT_EQ(list->createNode(group, x), S_OK);
  EXPECT_EQ(list->createEffect(fx, b), S_OK);
  EXPECT_EQ(list->copyNode(a, b), S_OK);
  EXPECT_EQ(list->renameNode(a, name), S_OK);
  EXPECT_EQ(list->deleteNode(a), S_OK);
  EXPECT_EQ(list->deleteEffect(a), S_OK);
  EXPECT_EQ(list->loadScene(scene, x), S_OK);
  EXPECT_EQ(list->doAction(act), S_OK);
  EXPECT_EQ(list->beginTransaction(textValue(tx)), S_OK);
  // A transaction name left out is allowed and is recorded as empty, unlike the empty names
  // refused further below.
  EXPECT_EQ(list->beginTransaction(missingValue()), S_OK);
  EXPECT_EQ(list->endTransaction(), S_OK);
  EXPECT_EQ(list->rollTransaction(missingValue()), S_OK);
  EXPECT_EQ(list->preload(a), S_OK);
  // The three preview calls share one command class and differ in its type: 1 for begin, 2 for
  // end, 0 for a still.
  EXPECT_EQ(list->beginSequencePreview(7), S_OK);
  EXPECT_EQ(list->endSequencePreview(7), S_OK);
  EXPECT_EQ(list->captureStillPreview(7), S_OK);
  EXPECT_EQ(list->setZoneState(3), S_OK);
  EXPECT_EQ(list->animate(textValue(anim), a, missingValue()), S_OK);
  // Comparing the whole list checks the order too, and that no call records more than one command.
  EXPECT_EQ(recorded(), (std::vector<std::string>{
                            "QVStopAnimationCommand: StopAnimation Anim on a",
                            "QVSetAttributeCommand: Set a:Visible=5",
                            "QVCreateNodeCommand: Create node Group as x/y",
                            "QVCreateEffectCommand: Create effect Blur as b/c",
                            "QVCopyNodeCommand: CopyNode a to b/c",
                            "QVRenameTargetCommand: Rename a to n",
                            "QVDeleteNodeCommand: DeleteNode a",
                            "QVDeleteEffectCommand: DeleteEffect a",
                            "QVLoadSceneCommand: LoadScene S to parent x",
                            "QVActivateActionCommand: ActivateAction Act on ",
                            "QVTransactionBeginCommand: TransactionBegin T",
                            "QVTransactionBeginCommand: TransactionBegin ",
                            "QVTransactionEndCommand: TransactionEnd",
                            "QVTransactionRollCommand: TransactionRoll ",
                            "QVPreloadCommand: PreloadCommand a",
                            "QVPreviewCommand: Preview 7 type 1",
                            "QVPreviewCommand: Preview 7 type 2",
                            "QVPreviewCommand: Preview 7 type 0",
                            "QVSetZoneStateCommand: SetZone",
                            "QVActivateAnimationCommand: Animate target=a, opts=(offset=0.000000,skip=0.000000,"
                            "end=INF,playMode=FORWARD,enableFinish=true,name=,speed=1), Name=Anim",
                        }));
}

// The one zone command's table, as "name=state".
class ZoneTable : public CCommandList::CommandVisitor {
public:
  void visit(QVCommand* command) override {
    // Other kinds of command are skipped, so the text stays empty if no zone command was recorded.
    if (auto* zones = dynamic_cast<QVSetZoneStateCommand*>(command)) {
      for (const auto& entry : zones->getZones()) text += std::string(entry.first.c_str()) + "=" + (entry.second ? "on" : "off");
    }
  }
  std::string text;
};

TEST_F(CommandListTest, ZoneStateRecordsTheTitlesZoneAsTheEmptyName) {
  // Zero means off, and the entry's name is empty, which gives "=off".
  list->setZoneState(0);
  ZoneTable table;
  list->accept(table);
  EXPECT_EQ(table.text, "=off");
}

TEST_F(CommandListTest, EveryCheckHasItsOwnText) {
  VARIANT date;
  // A date is a valid VARIANT but no type that set can record, which triggers the value check.
  date.vt = VT_DATE;
  date.date = 1.0;
  Text empty(L""), slashes(L"//"), a(L"a"), t(L"t");
  struct Case {
    // The lambdas capture nothing and so convert to plain function pointers. What they need comes
    // in as arguments, the same for each row.
    HRESULT (*call)(CCommandList&, BSTR empty, BSTR slashes, BSTR a, VARIANT date);
    const wchar_t* record;
  };
  // Some rows break two rules at once and so fix the order of the checks. set with an empty name
  // and a date reports the name, so the name is checked before the value. The address "//" has no
  // part left once the empty ones are dropped and counts as empty.
  const Case cases[] = {
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.stopAnimation(e, a); },
       L"Illegal Argument Exception, Empty anim name"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT d) { return l.set(a, e, d); },
       L"Illegal Argument Exception, Empty attr name"},
      {[](CCommandList& l, BSTR, BSTR, BSTR a, VARIANT d) { return l.set(a, a, d); },
       L"Illegal Argument Exception, unsupported value type"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.createNode(e, a); },
       L"Illegal Argument Exception, Empty node type"},
      {[](CCommandList& l, BSTR, BSTR s, BSTR a, VARIANT) { return l.createNode(a, s); }, L"Empty target address"},
      // The address is split before the type is checked.
      {[](CCommandList& l, BSTR e, BSTR, BSTR, VARIANT) { return l.createEffect(e, e); }, L"Empty target address"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.createEffect(e, a); },
       L"Illegal Argument Exception, Empty effect type"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.copyNode(a, e); }, L"Empty target address"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.renameNode(a, e); },
       L"Illegal Argument Exception, Empty new name"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR, VARIANT) { return l.deleteNode(e); },
       L"Illegal Argument Exception, Empty node name"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR, VARIANT) { return l.deleteEffect(e); },
       L"Illegal Argument Exception, Empty effect name"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.loadScene(e, a); },
       L"Illegal Argument Exception, Empty scene name"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR, VARIANT) { return l.doAction(e); },
       L"Illegal Argument Exception, Empty action name"},
      {[](CCommandList& l, BSTR e, BSTR, BSTR a, VARIANT) { return l.animate(textValue(e), a, missingValue()); },
       L"Illegal Argument Exception, Empty anim name"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.call(*list.get(), empty, slashes, a, date), E_FAIL) << std::string(test.record, test.record + wcslen(test.record));
    // The result is E_FAIL throughout, so the error record is what tells the checks apart. It is
    // taken after each call, so that a text left by one row cannot satisfy the next.
    EXPECT_EQ(takeErrorRecord(&CLSID_CommandList), test.record);
  }
  // Looked at once after the whole table: no refused call may leave a command behind.
  EXPECT_TRUE(recorded().empty());
}

TEST_F(CommandListTest, CallbackIdsAreSharedWithTheBuilder) {
  long first = 0, second = 0;
  EXPECT_EQ(list->callback(&first), S_OK);
  // Draws an id directly from the factory between two calls on the list. If the first call got 5,
  // this gets 6 and the second call 7, which shows a single counter.
  int32_t builders = QVCommandFactory::nextCallbackId();
  EXPECT_EQ(list->callback(&second), S_OK);
  EXPECT_EQ(builders, first + 1);
  EXPECT_EQ(second, builders + 1);
  // Two commands for three ids: drawing an id from the factory records nothing.
  EXPECT_EQ(recorded().size(), 2u);
}

TEST_F(CommandListTest, AnimateSharesAnAnimationOfThisModuleOnly) {
  ComPtr<ComObject<CAnimation>> animation;
  ComObject<CAnimation>::create(animation);
  Text a(L"a");
  VARIANT object;
  object.vt = VT_DISPATCH;
  // Borrowed without a reference of its own, since animation keeps the object alive. The VARIANT
  // must not be cleared, as that would release a reference it never took.
  object.pdispVal = animation.query<IDispatch>().get();
  // A VBScript variable arrives by reference.
  VARIANT reference;
  reference.vt = VT_BYREF | VT_VARIANT;
  reference.pvarVal = &object;
  EXPECT_EQ(list->animate(reference, a, missingValue()), S_OK);
  // A count of 2 shows that the command refers to the same native animation. With a copy the count
  // would have stayed at 1.
  EXPECT_EQ(animation->animation()->getRefCount(), 2);  // the object's and the command's

  ComPtr<ComObject<CCommandList>> other;
  ComObject<CCommandList>::create(other);
  // A command list is a valid object but no animation. The call fails with a plain E_NOINTERFACE
  // and, unlike the checks above, leaves no error record.
  object.pdispVal = other.query<IDispatch>().get();
  EXPECT_EQ(list->animate(object, a, missingValue()), E_NOINTERFACE);
  EXPECT_EQ(takeErrorRecord(&CLSID_CommandList), L"<none>");
  EXPECT_EQ(list->animate(integerValue(1), a, missingValue()), S_OK);  // neither name nor object: nothing
  // Only the first animate recorded something: the second failed, and the third succeeded without
  // effect.
  EXPECT_EQ(recorded().size(), 1u);
}

TEST_F(CommandListTest, RecordsFromTwoThreadsAtOnce) {
  const auto recordMany = [this] {
    // Each thread makes its own string, so the list is the only thing they share.
    Text a(L"a");
    for (int i = 0; i < 500; ++i) list->preload(a);
  };
  // Both threads call the object directly, without marshaling, so the list itself has to guard its
  // recording.
  std::thread one(recordMany), two(recordMany);
  one.join();
  two.join();
  // Read only after both threads have ended. 2 times 500 calls must give 1000 commands; a lost
  // append would show as fewer.
  EXPECT_EQ(recorded().size(), 1000u);
}

}  // namespace
