/*
 * Checks the commands that start, stop, accelerate, store and remove animations: the body each
 * writes, the text that describes it and how it holds its animation. Expected bodies are joined
 * from the item strings at the top, so the table and the single tests compare against the same
 * pieces. The later tests follow the reference count: a command holds one reference, its clone
 * another, and a read swaps the held animation for a new one. The two tests with a destroy handler
 * share one flag, which must be cleared before each use.
 */
#include "client/command/animation_commands.h"

#include "object/reflection/class.h"
#include "tests/client/command/command_test_support.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string kTarget = stringItem("Root/T");
const std::string kName = stringItem("intro");
constexpr int32_t kStep = QVInterpolation::kStep;

// The bits are copied with memcpy because reading a float through an integer pointer is undefined
// in C++. 2.0f becomes 0x40000000 and is passed on as a four-byte value.
std::string floatItem(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return numberItem(0x09, bits, 4);
}

// The default options at the default stream version: the three times, the
// play mode and the finish flag.
const std::string kDefaultOptions =
    items({int64Item(0), int64Item(0), int64Item(INT64_MAX), int32Item(1), uint8Item(1)});
// Times print as seconds with six decimals, and the largest time, INT64_MAX, prints as INF.
const std::string kDefaultOptionsText =
    "offset=0.000000,skip=0.000000,end=INF,playMode=FORWARD,enableFinish=true,name=,speed=1";

// One channel n:m.c with one STEP keyframe (value 2 at 1 s), which a read
// leaves as it is.
QVAnimation* oneKeyAnimation() {
  // The raw pointer carries no reference of its own: the first command or QVAnimationRef that
  // takes it decides how long it lives.
  auto* animation = new QVAnimation;
  QVAnimationChannel& channel = animation->createChannel();
  channel.setDestination("n:m.c");
  channel.addKeyframe(QVTime(1), 2, kStep, kStep);
  return animation;
}

// The destination n:m.c goes out as three strings, followed by the two modes and the keyframe
// count. The keyframe is its time in microseconds (1 s is 1000000) and its value, then the in side
// and the out side, each a tangent of two floats and its interpolation. No weights appear at the
// default stream version.
const std::string kOneKeyAnimation = items({
    stringItem(""), int32Item(1), stringItem("n"), stringItem("m"), stringItem("c"),
    int32Item(0), int32Item(0), uint32Item(1), int64Item(1000000), floatItem(2), floatItem(0),
    floatItem(0), int32Item(kStep), floatItem(0), floatItem(0), int32Item(kStep),
});

// A row joins a class name, a command, its expected body and its expected text. The two commands
// that carry an animation each get a fresh one, so no reference is shared between rows. QVTime(-3)
// must come out as -3000000, which shows that negative times keep their sign.
std::vector<CommandRow> animationRows() {
  const QVActivateAnimationOptions options;
  return {
      // The start commands write the target first, the others the name.
      row("QVActivateAnimationCommand", new QVActivateAnimationCommand("intro", "Root/T", options),
          items({kMarker, kTarget, kDefaultOptions, kName}),
          "Animate target=Root/T, opts=(" + kDefaultOptionsText + "), Name=intro"),
      row("QVActivateClientAnimationCommand",
          new QVActivateClientAnimationCommand(oneKeyAnimation(), "Root/T", options),
          items({kMarker, kTarget, kDefaultOptions, kOneKeyAnimation}),
          "Animate target=Root/T, opts=(" + kDefaultOptionsText + "), Obj"),
      row("QVStopAnimationCommand", new QVStopAnimationCommand("intro", "Root/T"),
          items({kMarker, kName, kTarget, int64Item(0)}), "StopAnimation intro on Root/T"),
      row("QVAccelerateAnimationCommand",
          new QVAccelerateAnimationCommand("intro", "Root/T", 2.5f, QVTime(-3)),
          items({kMarker, kName, kTarget, floatItem(2.5f), int64Item(-3000000)}),
          "AccelerateAnimation intro on Root/T"),
      row("QVStoreLocalAnimationCommand",
          new QVStoreLocalAnimationCommand("intro", "Root/T", oneKeyAnimation()),
          items({kMarker, kName, kTarget, kOneKeyAnimation}), "StoreLocalAnimation intro on Root/T"),
      row("QVRemoveLocalAnimationCommand", new QVRemoveLocalAnimationCommand("intro", "Root/T"),
          items({kMarker, kName, kTarget}), "RemoveLocalAnimation intro on Root/T"),
  };
}

TEST(AnimationCommandTest, BodiesDescribeTextsReadsAndClones) {
  expectCommandRows(animationRows());
}

TEST(AnimationCommandTest, StartOptionsFollowTheServerVersion) {
  QVActivateAnimationOptions options;
  options.setName("run");
  const QVActivateAnimationCommand command("intro", "Root/T", options);
  const auto at = [&](uint32_t version) {
    return hexOf(written([&](NBXPersistentOutputStream& out) {
      // The version has to be set before the write, because the options choose their items by it.
      out.setVersion(version);
      command.write(out);
    }));
  };
  // At version 2 the name run is dropped, so the body equals that of default options. At 2294011
  // the name leads and the speed stands between play mode and finish flag. The animation name
  // follows the options in both.
  EXPECT_EQ(at(2), items({kMarker, kTarget, kDefaultOptions, kName}));
  EXPECT_EQ(at(2294011), items({kMarker, kTarget, stringItem("run"), int64Item(0), int64Item(0),
                                int64Item(INT64_MAX), int32Item(1), floatItem(1), uint8Item(1),
                                kName}));
}

TEST(AnimationCommandTest, TheStartBaseIsNeverSentByItself) {
  const QVActivateAnimationCommandBase base("Root/T", QVActivateAnimationOptions());
  EXPECT_EQ(base.getClass(), QVCommand::staticClass());
  // Should clone return an object after all, delete frees it and the comparison reports the
  // missing failure.
  EXPECT_EQ(failureOf([&] { delete base.clone(); }), "Clone not implemented");
  EXPECT_EQ(textOf(base), "Animate target=Root/T, opts=(" + kDefaultOptionsText + ")");
}

TEST(AnimationCommandTest, ApplyNodePrefixPrefixesTheTarget) {
  QVStopAnimationCommand stop("intro", "a/b");
  stop.applyNodePrefix("Root/T");
  stop.applyZoneName("zone");
  // The prefix is joined with a slash and the zone name leaves the target alone. An empty target,
  // as below, becomes the bare prefix without a slash.
  EXPECT_STREQ(stop.getTarget().c_str(), "Root/T/a/b");
  QVActivateClientAnimationCommand start(nullptr, "", QVActivateAnimationOptions());
  start.applyNodePrefix("P");
  EXPECT_STREQ(start.getTarget().c_str(), "P");
}

// Writing without an animation fails after the items before it.
TEST(AnimationCommandTest, WritingWithoutAnimationFailsAfterTheItemsBeforeIt) {
  const QVStoreLocalAnimationCommand store("intro", "Root/T", nullptr);
  const QVActivateClientAnimationCommand start(nullptr, "Root/T", QVActivateAnimationOptions());
  const struct {
    const QVCommand& command;
    std::string before;
  } cases[] = {
      {store, items({kMarker, kName, kTarget})},
      {start, items({kMarker, kTarget, kDefaultOptions})},
  };
  for (const auto& c : cases) {
    // A new buffer for each case, so that it holds only what this command wrote before it failed.
    NBXPersistentOutputStreamBuffer out;
    EXPECT_EQ(failureOf<NBXNullPointerException>([&] { c.command.write(out); }), "Null pointer");
    // The items already written stay in the buffer, so whoever catches the failure is left with a
    // partial body.
    EXPECT_EQ(hexOf(bytesOf(out.getBuffer())), c.before);
  }
}

// A command and its clones share the animation: each writes the keyframes
// it holds at the time of the write.
TEST(AnimationCommandTest, ClonesShareTheAnimation) {
  QVAnimation* animation = oneKeyAnimation();
  const QVActivateClientAnimationCommand command(animation, "Root/T", QVActivateAnimationOptions());
  std::unique_ptr<NBXObject> clone(command.clone());
  auto* copy = dynamic_cast<QVActivateClientAnimationCommand*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getAnimation(), animation);
  // One reference for the command and one for the clone. The local pointer adds none and is valid
  // only while one of them lives.
  EXPECT_EQ(animation->getRefCount(), 2);
  // The second key is added after cloning. Equal bodies then show that both commands reach the
  // same object, and the last check shows that the new key is really written.
  animation->getChannels().front().addKeyframe(QVTime(2), 3, kStep, kStep);
  EXPECT_EQ(bodyHex(*copy), bodyHex(command));
  EXPECT_NE(bodyHex(command), items({kMarker, kTarget, kDefaultOptions, kOneKeyAnimation}));
}

// The handler is a plain function and can capture nothing, so it reports through this flag.
bool destroyed = false;
void noteDestroyed(void*, uint64_t) { destroyed = true; }

TEST(AnimationCommandTest, AnUnheldAnimationDiesWithTheLastCommand) {
  destroyed = false;
  QVAnimation* animation = oneKeyAnimation();
  animation->addDestroyHandler(&noteDestroyed, 0);
  // The command takes the first reference here and the clone the second, so deleting the command
  // alone must not destroy the animation.
  auto* command = new QVStoreLocalAnimationCommand("intro", "Root/T", animation);
  std::unique_ptr<NBXObject> clone(command->clone());
  delete command;
  EXPECT_FALSE(destroyed);
  clone.reset();
  EXPECT_TRUE(destroyed);
}

TEST(AnimationCommandTest, AHeldAnimationOutlivesItsCommands) {
  destroyed = false;
  QVAnimationRef held(oneKeyAnimation());
  held->addDestroyHandler(&noteDestroyed, 0);
  {
    QVActivateClientAnimationCommand start(held.get(), "Root/T", QVActivateAnimationOptions());
    QVStoreLocalAnimationCommand store("intro", "Root/T", held.get());
    std::unique_ptr<NBXObject> clone(start.clone());
    // The four are held, the two commands and the clone of the first. Leaving the block drops
    // three of them.
    EXPECT_EQ(held->getRefCount(), 4);
  }
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(held->getRefCount(), 1);
  EXPECT_EQ(held->getChannelCount(), 1);
}

// A read makes a new animation and lets go of the one held before.
TEST(AnimationCommandTest, ReadReplacesTheAnimation) {
  QVAnimationRef held(new QVAnimation);
  QVStoreLocalAnimationCommand store("old", "x", held.get());
  readHex(store, items({kMarker, kName, kTarget, kOneKeyAnimation}));
  // Reading into the animation already held would change it for its other holders, so the command
  // must let go of it and be the only owner of the new one.
  ASSERT_NE(store.getAnimation(), held.get());
  EXPECT_EQ(held->getRefCount(), 1);
  EXPECT_EQ(store.getAnimation()->getRefCount(), 1);
  EXPECT_EQ(store.getAnimation()->getChannelCount(), 1);
  EXPECT_STREQ(store.getAnimationName().c_str(), "intro");
}

}  // namespace
