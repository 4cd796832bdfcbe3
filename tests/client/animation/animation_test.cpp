/*
 * Exercises an animation as a container of channels: adding, copying and removing them, the times
 * they span together, the printed text and the moment of destruction. Channels are handed out by
 * reference and must stay where they are while others come and go, since callers keep such
 * references. The times are drawn from the channels together, so a single channel without
 * keyframes makes the question fail.
 */
#include "client/animation/animation.h"
#include "client/animation/animation_exception.h"
#include "object/reflection/class.h"
#include "tests/support/failure_text.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kLinear = QVInterpolation::kLinear;

// Returns the channel inside the animation, so a test can chain a mode setting to the call.
QVAnimationChannel& channelWithKeys(QVAnimation& animation, const char* destination,
                                    int firstSecond, int lastSecond) {
  QVAnimationChannel& channel = animation.createChannel();
  channel.setDestination(destination);
  channel.addKeyframe(QVTime(firstSecond), 0, kLinear, kLinear);
  channel.addKeyframe(QVTime(lastSecond), 1, kLinear, kLinear);
  return channel;
}

TEST(AnimationTest, ChannelsStayInPlaceWhileOthersComeAndGo) {
  QVAnimation animation;
  QVAnimationChannel& first = animation.createChannel();
  first.setDestination("a:m.first");
  // Storage that moved its elements while growing would leave the reference first dangling after
  // this many additions.
  for (int i = 0; i < 100; ++i) animation.createChannel().setDestination("b:m.filler");
  QVAnimationChannel& copy = animation.copyChannel(first);
  animation.removeChannel("b:m.filler");
  // One first, 100 fillers and one copy, less the single filler removed.
  EXPECT_EQ(animation.getChannelCount(), 101);
  EXPECT_EQ(&animation.getChannels().front(), &first);
  EXPECT_EQ(&animation.getChannels().back(), &copy);
  EXPECT_NE(&copy, &first);
  first.setDestination("a:m.changed");
  EXPECT_STREQ(copy.getDestination().c_str(), "a:m.first");
}

TEST(AnimationTest, RemoveChannelTakesTheFirstExactMatchOnly) {
  QVAnimation animation;
  animation.createChannel().setDestination("n:m.x");
  animation.createChannel().setDestination("n:m.y");
  animation.createChannel().setDestination("n:m.x");
  // Neither a different case nor a mere beginning of the destination matches, so these two calls
  // remove nothing.
  animation.removeChannel("N:m.x");
  animation.removeChannel("n:m");
  EXPECT_EQ(animation.getChannelCount(), 3);
  animation.removeChannel("n:m.x");
  ASSERT_EQ(animation.getChannelCount(), 2);
  EXPECT_STREQ(animation.getChannels().front().getDestination().c_str(), "n:m.y");
}

TEST(AnimationTest, StartAndEndTimesSpanAllChannels) {
  QVAnimation animation;
  // Without channels both times are zero and nothing fails, unlike with a channel that has no
  // keyframes.
  EXPECT_EQ(animation.getStartTime(), QVTime());
  EXPECT_EQ(animation.getEndTime(), QVTime());
  channelWithKeys(animation, "a:m.x", 2, 5);
  channelWithKeys(animation, "b:m.x", 1, 3).setAfter(QVBeyondMode::kCycle);
  channelWithKeys(animation, "c:m.x", 4, 9).setBefore(QVBeyondMode::kRelative);
  EXPECT_EQ(animation.getStartTime(), QVTime(1));
  EXPECT_EQ(animation.getEndTime(), QVTime(9));
  // With true the mode after the last key counts, with false the one before the first. Channel b
  // cycles afterwards and is left out for true, leaving the later of 5 and 9. RELATIVE before
  // channel c does not make it endless, so false also gives 9.
  EXPECT_EQ(animation.getFiniteEndTime(true), QVTime(9));
  EXPECT_EQ(animation.getFiniteEndTime(false), QVTime(9));
  EXPECT_TRUE(animation.extendsInfinitely(true));
  EXPECT_FALSE(animation.extendsInfinitely(false));
  animation.getChannels().back().setBefore(QVBeyondMode::kCycle);
  // Now c cycles before its first key and is left out, so the later of 5 and 3 remains.
  EXPECT_EQ(animation.getFiniteEndTime(false), QVTime(5));
  EXPECT_TRUE(animation.extendsInfinitely(false));
}

TEST(AnimationTest, ChannelWithoutKeyframesHasNoTimes) {
  QVAnimation animation;
  channelWithKeys(animation, "a:m.x", 0, 1);
  // The complete channel beside it does not help: one empty channel is enough for the failure.
  animation.createChannel();
  for (auto time : {&QVAnimation::getStartTime, &QVAnimation::getEndTime}) {
    EXPECT_EQ(failureOf<QVEmptyChannelException>([&] { (animation.*time)(); }),
              "Empty animation channel");
  }
  EXPECT_EQ(failureOf<QVEmptyChannelException>([&] { animation.getFiniteEndTime(true); }),
            "Empty animation channel");
}

TEST(AnimationTest, DumpIsTheWordAnimationAndEachChannel) {
  QVAnimation animation;
  QVAnimationChannel& a = channelWithKeys(animation, "a:m.x", 0, 1);
  QVAnimationChannel& b = animation.createChannel();
  EXPECT_EQ(printed(animation), "Animation " + printed(a) + printed(b));
  EXPECT_STREQ(animation.getClass()->getName().c_str(), "QVAnimation");
}

// What a destroy handler saw of the dying animation.
int channelsSeen = -1;
void recordChannels(void* object, uint64_t) {
  // A void pointer must go back through NBXDieBase before the dynamic cast can find the animation.
  // That cast works only while the QVAnimation part still exists.
  channelsSeen = dynamic_cast<QVAnimation*>(static_cast<NBXDieBase*>(object))->getChannelCount();
}

TEST(AnimationTest, LastReferenceDestroysItWhileItsChannelsAreWhole) {
  // No animation has -1 channels, so a handler that did not run is told apart from one that saw
  // none.
  channelsSeen = -1;
  auto* animation = new QVAnimation;
  animation->createChannel();
  animation->createChannel();
  animation->addDestroyHandler(&recordChannels, 0);
  {
    QVAnimationRef held(animation);
    QVAnimationRef other = held;
    EXPECT_EQ(animation->getRefCount(), 2);
  }
  // Both channels are still there when the handler runs, so it is called before they are
  // destroyed.
  EXPECT_EQ(channelsSeen, 2);
}

}  // namespace
