#include "client/command/activate_action_command.h"
#include "client/command/command_with_target.h"
#include "client/command/effect_commands.h"
#include "client/command/node_commands.h"
#include "client/command/set_attribute_command.h"
#include "client/command/set_project_command.h"

#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_wstring.h"
#include "object/reflection/class.h"
#include "tests/client/command/command_test_support.h"
#include "tests/object/stream/stream_test_objects.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

namespace {

const std::string kRoot = stringItem("Root");
const std::string kEmpty = stringItem("");

// The object item of an attribute: class name and body.
std::string attributeItem(const NBXAttribute& value) {
  return items({newObjectItem(value.getClass()->getName().c_str()), bodyHex(value)});
}

std::vector<CommandRow> sceneRows() {
  return {
      // The wide project name is a type 11 string item.
      row("QVSetProjectCommand", new QVSetProjectCommand(NBXWString(L"Proj")),
          items({kMarker, stringItem("Proj")}), "SetProject Proj"),
      // The target comes first; the value is an object item.
      row("QVSetAttributeCommand", new QVSetAttributeCommand("Root/t", "x", new NBXAttributeInt32(5)),
          items({kMarker, stringItem("Root/t"), stringItem("x"), attributeItem(NBXAttributeInt32(5))}),
          "Set Root/t:x=5"),
      row("QVSetAttributeCommand",
          new QVSetAttributeCommand("t", "s", new NBXAttributeWString(NBXWString(L"w"))),
          items({kMarker, stringItem("t"), stringItem("s"),
                 attributeItem(NBXAttributeWString(NBXWString(L"w")))}),
          "Set t:s=w"),
      row("QVSetAttributeCommand", new QVSetAttributeCommand("t", "x", new NBXAttributeInt32),
          items({kMarker, stringItem("t"), stringItem("x"), attributeItem(NBXAttributeInt32())}),
          "Set t:x=<undefined>"),
      // The node type and name come before the parent.
      row("QVCreateNodeCommand", new QVCreateNodeCommand("Text", "t", "Root"),
          items({kMarker, stringItem("Text"), stringItem("t"), kRoot}), "Create node Text as Root/t"),
      row("QVCopyNodeCommand", new QVCopyNodeCommand("Root/a", "b", "Root"),
          items({kMarker, stringItem("Root/a"), stringItem("b"), kRoot}), "CopyNode Root/a to Root/b"),
      row("QVRenameTargetCommand", new QVRenameTargetCommand("Root/a", "b"),
          items({kMarker, stringItem("Root/a"), stringItem("b")}), "Rename Root/a to b"),
      row("QVDeleteNodeCommand", new QVDeleteNodeCommand("Root/a"),
          items({kMarker, stringItem("Root/a")}), "DeleteNode Root/a"),
      row("QVPreloadCommand", new QVPreloadCommand("Root/a"),
          items({kMarker, stringItem("Root/a")}), "PreloadCommand Root/a"),
      // Without a title node: three strings; with one: an int8 2 and the title node first.
      row("QVLoadSceneCommand", new QVLoadSceneCommand("s.scn", "Root", "n", ""),
          items({kMarker, stringItem("s.scn"), kRoot, stringItem("n")}),
          "LoadScene s.scn to parent Root"),
      row("QVLoadSceneCommand", new QVLoadSceneCommand("s.scn", "Root", "n", "T"),
          items({kMarker, int8Item(2), stringItem("T"), stringItem("s.scn"), kRoot, stringItem("n")}),
          "LoadScene s.scn to parent Root"),
      // The wide effect type is a type 11 string item too.
      row("QVCreateEffectCommand", new QVCreateEffectCommand(NBXWString(L"Blur"), "b", "Root"),
          items({kMarker, stringItem("Blur"), stringItem("b"), kRoot}), "Create effect Blur as Root/b"),
      row("QVActivateEffectCommand", new QVActivateEffectCommand("Root/b"),
          items({kMarker, stringItem("Root/b")}), "ActivateEffect Root/b"),
      row("QVDeleteEffectCommand", new QVDeleteEffectCommand("Root/b"),
          items({kMarker, stringItem("Root/b")}), "DeleteEffect Root/b"),
      // The flag is a uint8 item before the target.
      row("QVActivateActionCommand", new QVActivateActionCommand("go", "z", true, "Root"),
          items({kMarker, stringItem("go"), stringItem("z"), uint8Item(1), kRoot}),
          "ActivateAction go on Root"),
      row("QVActivateActionCommand", new QVActivateActionCommand("go", "", false, ""),
          items({kMarker, stringItem("go"), kEmpty, uint8Item(0), kEmpty}), "ActivateAction go on "),
      // Default commands: empty texts.
      row("QVCreateNodeCommand", new QVCreateNodeCommand, items({kMarker, kEmpty, kEmpty, kEmpty}),
          "Create node  as /"),
  };
}

}  // namespace

TEST(SceneCommandTest, BodiesDescribeTextsReadsAndClones) { expectCommandRows(sceneRows()); }

TEST(SceneCommandTest, TheCommandRootIsRegistered) {
  NBXClass* type = NBXClass::forName("QVCommand");
  ASSERT_EQ(type, QVCommand::staticClass());
  EXPECT_EQ(type->getModifiers(), 1u);
  ASSERT_EQ(type->getSuperclassCount(), 1);
  EXPECT_EQ(type->getSuperclass(0), NBXPersistent::staticClass());
  EXPECT_EQ(type->getConstructorCount(), 0);
  // The intermediate base answers the root's descriptor and cannot clone.
  QVCommandWithTarget base("a");
  EXPECT_EQ(base.getClass(), type);
  EXPECT_EQ(failureOf([&] { delete base.clone(); }), "Clone not implemented");
  EXPECT_EQ(NBXClass::forName("QVCommandWithTarget"), nullptr);
}

TEST(SceneCommandTest, ACommandCannotBeCreatedByItsClassName) {
  const std::string item = items({newObjectItem("QVDeleteNodeCommand"), kMarker, kRoot});
  EXPECT_EQ(readFailure(bytesOfHex(item), [](NBXPersistentInputStream& in) { in.readObject(); }),
            "Persistent read failed, Null pointer");
}

TEST(SceneCommandTest, PrefixedAddresses) {
  const struct {
    const char* address;
    const char* prefix;
    const char* result;
  } cases[] = {
      {"a/b", "Root/T", "Root/T/a/b"},
      {"", "P", "P"},
      {"/a//b/", "", "a/b"},
      {"/Root//x/", "", "Root/x"},
      {"", "", ""},
      {"///", "P", "P"},
      // The prefix is one component, never split or cleaned.
      {"x", "/P/", "/P//x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(QVCommandWithTarget::prefixedAddress(c.address, c.prefix).c_str()),
              c.result)
        << c.address << " under " << c.prefix;
  }
}

TEST(SceneCommandTest, ApplyNodePrefixReachesEveryAddress) {
  QVDeleteNodeCommand deleteNode("a/b");
  deleteNode.applyNodePrefix("Root/T");
  EXPECT_EQ(textOf(deleteNode), "DeleteNode Root/T/a/b");

  // A recorded copy names relative source and parent addresses.
  QVCopyNodeCommand copy("a", "b", "/p/");
  copy.applyNodePrefix("Root/T");
  EXPECT_EQ(bodyHex(copy),
            items({kMarker, stringItem("Root/T/a"), stringItem("b"), stringItem("Root/T/p")}));

  // An empty title node becomes the prefix and goes on the wire.
  QVLoadSceneCommand load("s", "", "n", "");
  load.applyNodePrefix("T");
  EXPECT_EQ(bodyHex(load), items({kMarker, int8Item(2), stringItem("T"), stringItem("s"),
                                  stringItem("T"), stringItem("n")}));
  QVLoadSceneCommand titled("s", "p", "n", "x");
  titled.applyNodePrefix("T");
  EXPECT_EQ(titled.getTarget(), "T/p");
  EXPECT_EQ(titled.getTitleNode(), "T/x");

  // Zones do not concern these commands.
  QVCreateNodeCommand create("Text", "t", "p");
  create.applyZoneName("z");
  EXPECT_EQ(textOf(create), "Create node Text as p/t");
}

TEST(SceneCommandTest, LoadSceneReadsTheTitleNodeOnlyWhenAnnounced) {
  QVLoadSceneCommand load("old", "old", "old", "kept");
  readHex(load, items({kMarker, stringItem("s"), kRoot, stringItem("n")}));
  EXPECT_EQ(load.getTitleNode(), "kept");
  EXPECT_EQ(load.getSceneName(), "s");
  // The int8's value is not examined.
  readHex(load, items({kMarker, int8Item(7), stringItem("T"), stringItem("s"), kRoot,
                       stringItem("n")}));
  EXPECT_EQ(load.getTitleNode(), "T");
  // A wide string item (type 14) reads as well.
  readHex(load, items({kMarker, stringItem("w", 0x0E), kRoot, stringItem("n")}));
  EXPECT_EQ(load.getSceneName(), "w");
}

TEST(SceneCommandTest, AHalfReadCommandKeepsTheFieldsReadSoFar) {
  QVCreateNodeCommand create("old", "old", "old");
  NBXPersistentInputStreamBuffer in(
      bufferOf(bytesOfHex(items({kMarker, stringItem("Text"), int32Item(1)}))));
  EXPECT_THROW(create.read(in), NBXPersistentReadException);
  EXPECT_EQ(create.getNodeType(), "Text");
  EXPECT_EQ(create.getNodeName(), "old");
}

namespace {

// An attribute whose clone is no attribute.
class OddInt32 : public NBXAttributeInt32 {
public:
  NBXObject* clone() const override { return new TestLeaf; }
};

void countDeath(void* counter, uint64_t) { ++*static_cast<int*>(counter); }

// A persistent object that is no attribute, as an object item.
std::string bodyOfLeaf() {
  TestLeaf leaf;
  return hexOf(written([&](NBXPersistentOutputStream& out) { out.writeObject(&leaf); }));
}

std::string setAttributeBody(const std::string& value) {
  return items({kMarker, stringItem("t"), stringItem("x"), value});
}

}  // namespace

TEST(SetAttributeCommandTest, ACopyOwnsAClonedValue) {
  auto* original = new QVSetAttributeCommand("t", "x", new NBXAttributeInt32(5));
  std::unique_ptr<NBXObject> copy(original->clone());
  const auto& clone = dynamic_cast<const QVSetAttributeCommand&>(*copy);
  EXPECT_NE(clone.getValue(), original->getValue());
  delete original;
  EXPECT_EQ(textOf(clone), "Set t:x=5");
}

TEST(SetAttributeCommandTest, AMissingValueIsShownAsNull) {
  QVSetAttributeCommand blank;
  EXPECT_EQ(textOf(blank), "Set :=<null>");
  EXPECT_EQ(bodyHex(blank), items({kMarker, kEmpty, kEmpty, kNullObjectItem}));

  QVSetAttributeCommand odd("t", "x", new OddInt32);
  QVSetAttributeCommand copy(odd);
  EXPECT_EQ(copy.getValue(), nullptr);
  EXPECT_EQ(textOf(copy), "Set t:x=<null>");
}

TEST(SetAttributeCommandTest, ReadReplacesTheValueAndRefusesNull) {
  auto* old = new NBXAttributeInt32(1);
  int deaths = 0;
  old->addDestroyHandler(&countDeath, 0, &deaths);
  QVSetAttributeCommand set("t", "x", old);
  readHex(set, setAttributeBody(attributeItem(NBXAttributeInt32(7))));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(textOf(set), "Set t:x=7");

  QVSetAttributeCommand refused("t", "x", new NBXAttributeInt32(2));
  EXPECT_EQ(failureOf([&] { readHex(refused, setAttributeBody(kNullObjectItem)); }),
            "Null pointer to Attribute");
  EXPECT_EQ(failureOf([&] {
              readHex(refused, setAttributeBody(bodyOfLeaf()));
            }),
            "Persistent read failed");
  // The value stays after a refused read.
  EXPECT_EQ(textOf(refused), "Set t:x=2");
}

TEST(ActivateActionCommandTest, ApplyZoneNameFillsOnlyAnEmptyZone) {
  QVActivateActionCommand given("go", "Z", false, "");
  given.applyZoneName("Y");
  EXPECT_EQ(given.getZoneName(), "Z");

  QVActivateActionCommand recorded("go", "", true, "");
  recorded.applyZoneName("Y");
  recorded.applyNodePrefix("Root/T");
  EXPECT_EQ(bodyHex(recorded), items({kMarker, stringItem("go"), stringItem("Y"), uint8Item(1),
                                      stringItem("Root/T")}));
}
