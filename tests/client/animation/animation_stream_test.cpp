/*
 * Pins down the items that animations and their start options write at each stream version where
 * the layout changes, and what a read makes of old, mixed, false or cut-off data. Helpers produce
 * bytes at a chosen version or from keyframes written by hand, and the tests read them into
 * objects and compare text, item types or bytes. The reading side is given no version, so the
 * items themselves must show which optional values are there.
 */
#include "client/animation/activate_animation_options.h"
#include "client/animation/animation.h"
#include "tests/support/item_types.h"
#include "tests/support/stream_bytes.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace NBXPersistentItem;

// The version is set before the callback runs, because the writers look at it to decide which
// items to send.
Bytes writtenAt(uint32_t version, const std::function<void(NBXPersistentOutputStream&)>& write) {
  return written([&](NBXPersistentOutputStream& out) {
    out.setVersion(version);
    write(out);
  });
}

// The values set here differ from the defaults, so a lost or swapped item shows up after a read.
// The watch ID is a parameter because its item is left out when it is zero.
QVActivateAnimationOptions optionsWithWatchID(int32_t watchID) {
  QVActivateAnimationOptions options;
  options.setName("run");
  options.setOffset(QVTime(1));
  options.setSkip(QVTime(2));
  options.setEnd(QVTime(3));
  options.setPlayMode(QVPlayMode::kBackward);
  options.setEnableFinish(false);
  options.setWatchID(watchID);
  options.setSpeed(2.5f);
  return options;
}

// STEP sides keep their tangents when a read completes the keyframes, so the text can match
// exactly after a round trip. The two modes differ so that swapping them would be noticed.
QVAnimation* twoKeyAnimation() {
  auto* animation = new QVAnimation;
  QVAnimationChannel& channel = animation->createChannel();
  channel.setDestination("node:msg.ch");
  channel.setBefore(QVBeyondMode::kCycle);
  channel.setAfter(QVBeyondMode::kInherit);
  channel.addKeyframe(QVTime(0), 0, QVInterpolation::kStep, QVInterpolation::kStep);
  channel.addKeyframe(QVTime(1), 1, QVInterpolation::kStep, QVInterpolation::kStep);
  return animation;
}

// The writers at every version boundary: the option items, and whether
// the keyframes carry their weights. Versions compare as signed numbers,
// so a version code with the top bit set is below every threshold. What
// was written reads back the same, the weights absent as 1.
TEST(AnimationStreamTest, ItemsAtEachVersionBoundary) {
  const ItemTypes oldest{kInt64, kInt64, kInt64, kInt32, kUInt8};
  const ItemTypes named{kString, kInt64, kInt64, kInt64, kInt32, kUInt8};
  const ItemTypes watched{kString, kInt64, kInt64, kInt64, kInt32, kInt32, kUInt8};
  const ItemTypes speedy{kString, kInt64, kInt64, kInt64, kInt32, kFloat, kUInt8};
  const ItemTypes all{kString, kInt64, kInt64, kInt64, kInt32, kInt32, kFloat, kUInt8};
  // Thresholds are tried with the last version below and the first one at it. The name starts at
  // 2000001, a watch ID other than zero at 2293006, the speed at 2294011 and the keyframe weights
  // at 2294017. The rows refer to the lists above, which must outlive them.
  const struct {
    uint32_t version;
    int32_t watchID;
    const ItemTypes& options;
    bool weights;
  } cases[] = {
      {2, 7, oldest, false},          {2000000, 7, oldest, false},
      {2000001, 7, named, false},     {2293005, 7, named, false},
      {2293006, 0, named, false},     {2293006, 7, watched, false},
      {2294010, 7, watched, false},   {2294011, 0, speedy, false},
      {2294011, 7, all, false},       {2294016, 7, all, false},
      {2294017, 0, speedy, true},     {2294017, 7, all, true},
      {0x80000000u, 7, oldest, false},
  };
  // A string and the channel count, then for the one channel its three destination strings, two
  // modes and the unsigned keyframe count.
  const ItemTypes head{kString, kInt32, kString, kString, kString, kInt32, kInt32, kUInt32};
  const ItemTypes key{kInt64, kFloat, kFloat, kFloat, kInt32, kFloat, kFloat, kInt32};
  // Each weight follows its tangent. After a tangent comes a float when there is a weight and an
  // int32 when there is none, so the two layouts differ by item type at that place.
  const ItemTypes weighted{kInt64, kFloat, kFloat, kFloat, kFloat, kInt32,
                           kFloat, kFloat, kFloat, kInt32};
  const QVAnimationRef animation(twoKeyAnimation());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " watchID " << c.watchID);
    const QVActivateAnimationOptions options = optionsWithWatchID(c.watchID);
    EXPECT_EQ(itemTypesOf(writtenAt(c.version, [&](auto& out) { options.write(out); })),
              c.options);

    const Bytes bytes = writtenAt(c.version, [&](auto& out) { animation->write(out); });
    ItemTypes expected = head;
    // Two rounds, one for each keyframe of twoKeyAnimation.
    for (int i = 0; i < 2; ++i) {
      const ItemTypes& k = c.weights ? weighted : key;
      expected.insert(expected.end(), k.begin(), k.end());
    }
    EXPECT_EQ(itemTypesOf(bytes), expected);
    QVAnimation read;
    readInto(bytes, read);
    EXPECT_EQ(printed(read), printed(*animation));
    for (const QVKeyframe& k : read.getChannels().front().getKeyframes()) {
      EXPECT_EQ(k.in.weight, 1.0f);
      EXPECT_EQ(k.out.weight, 1.0f);
    }
  }
}

TEST(AnimationStreamTest, OptionsReadBackWithDefaultsForAbsentItems) {
  const QVActivateAnimationOptions options = optionsWithWatchID(7);
  QVActivateAnimationOptions oldest;
  // Version 2 carries no name, watch ID or speed, so the object read into keeps its defaults for
  // them, although the source had run, 7 and 2.5.
  readInto(writtenAt(2, [&](auto& out) { options.write(out); }), oldest);
  EXPECT_EQ(printed(oldest),
            "offset=1.000000,skip=2.000000,end=3.000000,playMode=BACKWARD,enableFinish=false,"
            "name=,speed=1");
  EXPECT_EQ(oldest.getWatchID(), 0);

  QVActivateAnimationOptions newest;
  readInto(writtenAt(2294011, [&](auto& out) { options.write(out); }), newest);
  EXPECT_EQ(printed(newest), printed(options));
  // The text expected above shows no watch ID, so it is compared through its getter.
  EXPECT_EQ(newest.getWatchID(), 7);
}

// Writes one keyframe with FIXED sides (tangents already pointing their
// way, so completion keeps them), with or without weights.
void writeFixedKey(NBXPersistentOutputStream& out, int seconds, const float* weights) {
  // The LL suffix makes the product 64 bits wide; in a 32-bit int, 2148 seconds would already
  // overflow.
  out.writeInt64(seconds * 1000000LL);
  out.writeFloat(static_cast<float>(seconds));
  // The in tangent points to negative x and the out tangent below to positive x. Completion would
  // turn a FIXED tangent that points the other way, and the values read would no longer be those
  // written.
  NBXVec2f(-1, 2).write(out);
  if (weights) out.writeFloat(weights[0]);
  out.writeInt32(QVInterpolation::kFixed);
  NBXVec2f(3, 4).write(out);
  if (weights) out.writeFloat(weights[1]);
  out.writeInt32(QVInterpolation::kFixed);
}

// The count is given apart from the keys, so that a test can announce more keyframes than it
// writes.
Bytes channelOfKeys(const std::function<void(NBXPersistentOutputStream&)>& keys, uint32_t count) {
  return written([&](NBXPersistentOutputStream& out) {
    out.writeString(NBXString("t"));
    out.writeString(NBXString("m"));
    out.writeString(NBXString("c"));
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeUInt32(count);
    keys(out);
  });
}

// Whether a key carries weights is seen key by key, so keys with and
// without weights may follow each other in either order.
TEST(AnimationStreamTest, WeightsAreFoundKeyByKey) {
  // The first weight belongs to the in side, the second to the out side. Both are exact in binary,
  // so they can be compared without a tolerance.
  const float half[] = {0.5f, 0.25f};
  const Bytes bytes = channelOfKeys(
      [&](NBXPersistentOutputStream& out) {
        // With, without, with: this order covers the change in both directions.
        writeFixedKey(out, 0, half);
        writeFixedKey(out, 1, nullptr);
        writeFixedKey(out, 2, half);
      },
      3);
  QVAnimationChannel channel;
  readInto(bytes, channel);
  const auto& keys = channel.getKeyframes();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].in.weight, 0.5f);
  EXPECT_EQ(keys[0].out.weight, 0.25f);
  EXPECT_EQ(keys[1].in.weight, 1.0f);
  EXPECT_EQ(keys[1].out.weight, 1.0f);
  EXPECT_EQ(keys[2].out.weight, 0.25f);
  // A weight taken for another item would shift whatever follows it, so the tangents of the last
  // key show that the read stayed in step.
  EXPECT_EQ(printed(keys[2].in.tangent), "[-1,2]");
  EXPECT_EQ(printed(keys[2].out.tangent), "[3,4]");
}

TEST(AnimationStreamTest, ReadWeightsTravelOnToNewServers) {
  const float half[] = {0.5f, 0.25f};
  const Bytes bytes = written([&](NBXPersistentOutputStream& out) {
    out.writeString(NBXString());
    out.writeInt32(1);
    // The channel's bytes are already finished items and are appended as they stand.
    for (uint8_t byte : channelOfKeys([&](auto& keys) { writeFixedKey(keys, 0, half); }, 1))
      out.write(&byte, 1);
  });
  QVAnimation animation;
  readInto(bytes, animation);
  // The bytes made by hand must come back unchanged from a write at the first version that sends
  // weights, which shows that the read kept 0.5 and 0.25 instead of resetting them to 1.
  EXPECT_EQ(writtenAt(2294017, [&](auto& out) { animation.write(out); }), bytes);
}

// Writes one keyframe for each given second, in the given order, and returns the seconds that
// survive the read.
std::vector<int64_t> secondsReadBack(std::initializer_list<int> seconds) {
  const Bytes bytes = channelOfKeys(
      [&](NBXPersistentOutputStream& out) {
        for (int s : seconds) writeFixedKey(out, s, nullptr);
      },
      static_cast<uint32_t>(seconds.size()));
  QVAnimationChannel channel;
  readInto(bytes, channel);
  std::vector<int64_t> kept;
  for (const QVKeyframe& k : channel.getKeyframes()) kept.push_back(k.time.getSeconds());
  return kept;
}

TEST(AnimationStreamTest, ReadKeepsOnlyKeyframesLaterThanTheOneKeptBefore) {
  // After 5 is kept, 3 and 2 are dropped because they are not later, and 6 is kept again. Of equal
  // times only the first stays, as the last line shows.
  EXPECT_EQ(secondsReadBack({0, 5, 3, 2, 6}), (std::vector<int64_t>{0, 5, 6}));
  EXPECT_EQ(secondsReadBack({0, 5, 3, 2}), (std::vector<int64_t>{0, 5}));
  EXPECT_EQ(secondsReadBack({1, 1, 1}), (std::vector<int64_t>{1}));
}

TEST(AnimationStreamTest, ReadReplacesTheChannels) {
  const QVAnimationRef source(twoKeyAnimation());
  QVAnimation animation;
  // Three channels are there beforehand; a read that appended would end with four.
  for (int i = 0; i < 3; ++i) animation.createChannel();
  readInto(written([&](auto& out) { source->write(out); }), animation);
  EXPECT_EQ(printed(animation), printed(*source));
}

// Counts come from the peer: a count far beyond the data fails at the
// first missing item, having stored only what it read.
TEST(AnimationStreamTest, FalseCountsEndAtTheFirstMissingItem) {
  const Bytes animationBytes = written([](NBXPersistentOutputStream& out) {
    out.writeString(NBXString());
    out.writeInt32(0x7FFFFFFF);
  });
  QVAnimation animation;
  EXPECT_NE(readFailure(animationBytes, [&](auto& in) { animation.read(in); }), "");
  // The channel is created before its first item is read, so one empty channel remains after the
  // failure.
  EXPECT_EQ(animation.getChannelCount(), 1);

  // A read that reserved room for this count beforehand would ask for a huge amount of memory.
  const Bytes channelBytes = channelOfKeys([](auto&) {}, 0xFFFFFFFFu);
  QVAnimationChannel channel;
  EXPECT_NE(readFailure(channelBytes, [&](auto& in) { channel.read(in); }),
            "");
  // A keyframe is stored only once it has been read, so none is left here.
  EXPECT_TRUE(channel.getKeyframes().empty());
}

TEST(AnimationStreamTest, HalfReadAnimationKeepsTheChannelsReadSoFar) {
  QVAnimationRef source(twoKeyAnimation());
  source->copyChannel(source->getChannels().front()).setDestination("second:m.c");
  Bytes bytes = written([&](auto& out) { source->write(out); });
  // The cut falls inside the last keyframe of the second channel. That channel therefore keeps its
  // destination and its first keyframe, while the first channel is whole.
  bytes.resize(bytes.size() - 10);
  QVAnimation animation;
  EXPECT_NE(readFailure(bytes, [&](auto& in) { animation.read(in); }), "");
  ASSERT_EQ(animation.getChannelCount(), 2);
  EXPECT_EQ(printed(animation.getChannels().front()), printed(source->getChannels().front()));
  EXPECT_STREQ(animation.getChannels().back().getDestination().c_str(), "second:m.c");
  EXPECT_EQ(animation.getChannels().back().getKeyframes().size(), 1u);
}

}  // namespace
