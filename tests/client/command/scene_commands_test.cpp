#include "client/command/command_with_target.h"
#include "client/command/node_commands.h"

#include "object/reflection/class.h"
#include "tests/client/command/command_test_support.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

namespace {

const std::string kRoot = stringItem("Root");
const std::string kEmpty = stringItem("");

std::vector<CommandRow> sceneRows() {
  return {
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
