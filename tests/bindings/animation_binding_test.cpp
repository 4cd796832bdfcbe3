// The animation, channel and start-option bindings and the three animation
// enumerations, called by name.
#include "bindings/activate_animation_options_object.h"
#include "bindings/animation_enums.h"
#include "client/animation/animation.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_vec2f.h"
#include "object/root/enum_exception.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"
#include "tests/support/reflected_call.h"
#include "tests/support/stream_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// The two floats of a tangent, comparable.
std::pair<float, float> xy(const NBXVec2f& v) { return {v.x(), v.y()}; }

// Goes through the class registry as a caller with only a name would. An unknown name fails the
// test, but a known class whose newInstance gives null just returns an empty pointer; the check of
// QVChannel below depends on that difference.
std::unique_ptr<NBXObject> createByName(const char* className) {
  NBXClass* type = NBXClass::forName(className);
  EXPECT_NE(type, nullptr) << className;
  return std::unique_ptr<NBXObject>(type ? type->newInstance() : nullptr);
}

// For methods that hand over a new result object, which is released here. Channels belong to their
// animation, so the tests take those straight from callByName. A missing result gives -1, a value
// none of the callers expects.
float floatResult(NBXObject& self, const char* method) {
  auto result = ownedResult<NBXAttributeFloat>(callByName(self, method, {}));
  return result ? result->getValue() : -1.0f;
}

std::string textResult(NBXObject& self, const char* method) {
  auto result = ownedResult<NBXAttribute>(callByName(self, method, {}));
  return result ? result->toString().c_str() : "<none>";
}

}  // namespace

TEST(OptionsBinding, NewOptionsAnswerTheDefaults) {
  std::unique_ptr<NBXObject> options = createByName("QVActivateAnimationOptionsObject");
  ASSERT_NE(options, nullptr);
  auto mode = ownedResult<QVActivateAnimationOptionsPlayModeEnum>(
      callByName(*options, "getPlayMode", {}));
  // The lines below use the pointer, so the test has to stop when the result is missing or of
  // another class.
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(mode->isDefined());
  // The same mode has two names: MFORWARD in the enumeration and FORWARD in the options' own text.
  EXPECT_EQ(mode->toString(), NBXString("MFORWARD"));
  EXPECT_EQ(textResult(*options, "getPlayModeToString"), "FORWARD");
  EXPECT_EQ(floatResult(*options, "getEndToFloat"), 9223372013568.0f);
  EXPECT_EQ(textResult(*options, "getEnableFinish"), "True");
  EXPECT_EQ(floatResult(*options, "getOffsetToFloat"), 0.0f);
}

TEST(OptionsBinding, PlayModeBothVocabularies) {
  QVActivateAnimationOptionsObject options;
  // A string attribute is accepted where the method takes the enumeration, and is read as one of
  // its names.
  NBXAttributeString enumName("MSTOP");
  callByName(options, "setPlayMode", {&enumName});
  EXPECT_EQ(options.getPlayMode(), 5);

  // Back to another mode first, so that the 5 below can only come from the call by plain name.
  options.setPlayMode(1);
  NBXAttributeString plainName("STOP");
  callByName(options, "setPlayModeFromString", {&plainName});
  EXPECT_EQ(options.getPlayMode(), 5);

  // The enumeration's names are not the options' own: nothing changes and
  // the options report it.
  options.setPlayMode(1);
  // Created right before the call, so that the one report counted below belongs to it. A wrong
  // name is reported and leaves the mode alone; it does not throw.
  MemoryLog log;
  callByName(options, "setPlayModeFromString", {&enumName});
  EXPECT_EQ(options.getPlayMode(), 1);
  EXPECT_EQ(log.reports().size(), 1u);

  // An undefined enumeration value is refused.
  QVActivateAnimationOptionsPlayModeEnum undefined;
  EXPECT_EQ(failureOf([&] { callByName(options, "setPlayMode", {&undefined}); }),
            "Undefined value of type class QVActivateAnimationOptionsPlayModeEnum");
}

TEST(OptionsBinding, SettersReachTheirFields) {
  // Every number is different, so a setter that reached another field would show. The fractions
  // are exact in binary, which allows a comparison without tolerance after the times have been
  // stored and read back.
  QVActivateAnimationOptionsObject options;
  NBXAttributeFloat seconds(1.5f);
  NBXAttributeFloat skip(0.25f);
  NBXAttributeFloat end(3.0f);
  NBXAttributeFloat speed(2.0f);
  NBXAttributeInt32 watch(7);
  NBXAttributeBool off(false);
  NBXAttributeString name("intro");
  callByName(options, "setOffsetFromFloat", {&seconds});
  callByName(options, "setSkipFromFloat", {&skip});
  callByName(options, "setEndFromFloat", {&end});
  callByName(options, "setSpeed", {&speed});
  callByName(options, "setWatchID", {&watch});
  callByName(options, "setEnableFinish", {&off});
  callByName(options, "setName", {&name});
  EXPECT_EQ(floatResult(options, "getOffsetToFloat"), 1.5f);
  EXPECT_EQ(floatResult(options, "getSkipToFloat"), 0.25f);
  EXPECT_EQ(floatResult(options, "getEndToFloat"), 3.0f);
  // Speed and watch id are read from the C++ object directly, which shows that the calls by name
  // changed the object itself.
  EXPECT_EQ(options.getSpeed(), 2.0f);
  EXPECT_EQ(options.getWatchID(), 7);
  EXPECT_EQ(textResult(options, "getEnableFinish"), "False");
  EXPECT_EQ(textResult(options, "getName"), "intro");
}

TEST(OptionsBinding, OptionsCannotBeCloned) {
  QVActivateAnimationOptionsObject options;
  // Cloning is refused with an exception and not with a null result.
  EXPECT_THROW(options.clone(), NBXCloneNotImplementedException);
}

TEST(AnimationBinding, ChannelsAreMadeAndRemovedThroughTheAnimation) {
  std::unique_ptr<NBXObject> made = createByName("QVAnimation");
  auto* animation = dynamic_cast<QVAnimation*>(made.get());
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->getChannelCount(), 0);

  // The returned pointers refer to channels kept by the animation and must not be deleted here.
  // The first is still used after two more are added, and the second after the first is removed,
  // so the container may not move its elements.
  NBXObject* first = callByName(*animation, "createChannel", {});
  NBXObject* second = callByName(*animation, "createChannel", {});
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(&animation->getChannels().front(), first);  // the stored channel, not a copy
  EXPECT_EQ(&animation->getChannels().back(), second);
  NBXAttributeString firstDestination("a:one.x");
  NBXAttributeString secondDestination("a:two.x");
  callByName(*first, "setDestination", {&firstDestination});
  callByName(*second, "setDestination", {&secondDestination});

  // The copy goes to the end of the list and takes the destination of its source, so two channels
  // now share "a:one.x".
  NBXObject* copy = callByName(*animation, "copyChannel", {first});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&animation->getChannels().back(), copy);
  EXPECT_EQ(textResult(*copy, "getDestination"), "a:one.x");

  // Removal goes by destination and takes the first match only: the copy with the same destination
  // stays. The pointer to the first channel must not be used after this.
  callByName(*animation, "removeChannel", {&firstDestination});
  ASSERT_EQ(animation->getChannelCount(), 2);
  EXPECT_EQ(&animation->getChannels().front(), second);
  EXPECT_EQ(&animation->getChannels().back(), copy);
}

TEST(ChannelBinding, NamesOfTheDestination) {
  QVAnimationChannel channel;
  NBXAttributeString destination("Root/Title:position.x");
  callByName(channel, "setDestination", {&destination});
  EXPECT_EQ(textResult(channel, "getDestination"), "Root/Title:position.x");
  // The colon divides the destination: the address before it keeps its slash, and the name after
  // it keeps its dot.
  EXPECT_EQ(textResult(channel, "getTargetAddress"), "Root/Title");
  EXPECT_EQ(textResult(channel, "getName"), "position.x");
}

TEST(ChannelBinding, KeyframesTakeFloatSecondsAndInterpolations) {
  QVAnimationChannel channel;
  NBXAttributeFloat time(2.0f);
  NBXAttributeFloat value(10.0f);
  QVChannelInterpolationEnum linear(0);
  NBXAttributeString smooth("SMOOTH");
  // The arguments are time, value, incoming and outgoing interpolation. An interpolation may be an
  // enumeration value or just its name; SMOOTH becomes 1.
  callByName(channel, "addKeyframe", {&time, &value, &linear, &smooth});
  ASSERT_EQ(channel.getKeyframes().size(), 1u);
  // Used only until the next keyframe is added, since adding may move the stored ones. The later
  // checks fetch the list again.
  const QVKeyframe& key = channel.getKeyframes()[0];
  // Times arrive as float seconds and are stored as whole microseconds.
  EXPECT_EQ(key.time.getMicroseconds(), 2000000);
  EXPECT_EQ(key.value, 10.0f);
  EXPECT_EQ(key.in.interpolation, 0);
  EXPECT_EQ(key.out.interpolation, 1);
  // Without tangents in the call, both sides are set to zero.
  EXPECT_EQ(xy(key.in.tangent), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(xy(key.out.tangent), std::make_pair(0.0f, 0.0f));

  NBXAttributeFloat later(3.5f);
  NBXAttributeVec2f inTangent;
  inTangent.setValue(NBXVec2f(1, 2));
  NBXAttributeVec2f outTangent;
  outTangent.setValue(NBXVec2f(3, 4));
  QVChannelInterpolationEnum fixed(4);
  callByName(channel, "addKeyframeWithTangents",
             {&later, &value, &fixed, &fixed, &inTangent, &outTangent});
  ASSERT_EQ(channel.getKeyframes().size(), 2u);
  EXPECT_EQ(channel.getKeyframes()[1].time.getMicroseconds(), 3500000);
  EXPECT_EQ(xy(channel.getKeyframes()[1].in.tangent), std::make_pair(1.0f, 2.0f));
  EXPECT_EQ(xy(channel.getKeyframes()[1].out.tangent), std::make_pair(3.0f, 4.0f));

  NBXAttributeFloat other(20.0f);
  // A keyframe at 3.5 seconds already exists, so it is overwritten and the count stays at 2. The
  // tangents are passed in swapped order to show that they are replaced along with the value.
  callByName(channel, "setKeyframeWithTangents",
             {&later, &other, &fixed, &fixed, &outTangent, &inTangent});
  ASSERT_EQ(channel.getKeyframes().size(), 2u);
  EXPECT_EQ(channel.getKeyframes()[1].value, 20.0f);
  EXPECT_EQ(xy(channel.getKeyframes()[1].in.tangent), std::make_pair(3.0f, 4.0f));

  callByName(channel, "removeKeyframes", {});
  EXPECT_TRUE(channel.getKeyframes().empty());
}

TEST(ChannelBinding, BeyondModesAsEnumerations) {
  QVAnimationChannel channel;
  // The getter wraps the stored mode in a new enumeration object; a fresh channel answers
  // CONSTANT.
  auto after = ownedResult<QVChannelBeyondEnum>(callByName(channel, "getAfter", {}));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->toString(), NBXString("CONSTANT"));

  NBXAttributeString cycle("CYCLE");
  QVChannelBeyondEnum relative(6);
  // One side is set by name and the other by value, with different modes, so mixing up the two
  // sides would be noticed.
  callByName(channel, "setBefore", {&cycle});
  callByName(channel, "setAfter", {&relative});
  EXPECT_EQ(channel.getBefore(), 1);
  EXPECT_EQ(textResult(channel, "getBefore"), "CYCLE");
  EXPECT_EQ(textResult(channel, "getAfter"), "RELATIVE");

  // INHERIT has no name in the enumeration, so it cannot be read back.
  channel.setAfter(QVBeyondMode::kInherit);
  EXPECT_EQ(failureOf<NBXEnumIDNotFoundException>([&] { callByName(channel, "getAfter", {}); }),
            "Invalid enum id 7");
}

TEST(AnimationEnums, CreatedByNameUndefined) {
  // The class is registered but gives no instance, so the result is null without a failure from
  // the helper.
  EXPECT_EQ(createByName("QVChannel"), nullptr);
  for (const char* name : {"QVChannelInterpolationEnum", "QVChannelBeyondEnum",
                           "QVActivateAnimationOptionsPlayModeEnum"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<NBXObject> made = createByName(name);
    auto* value = dynamic_cast<NBXAttributeEnum*>(made.get());
    ASSERT_NE(value, nullptr);
    // An undefined value still has a text form, so printing it does not throw.
    EXPECT_EQ(value->toString(), NBXString("<undefined>"));
    // The descriptor is there even without a value, and it carries the name of the class.
    EXPECT_EQ(value->getDescriptor()->getName(), NBXString(name));
  }
}

TEST(AnimationEnums, ValuesAndTheirNames) {
  EXPECT_EQ(QVActivateAnimationOptionsPlayModeEnum(0).toString(), NBXString("MFIRST"));
  EXPECT_EQ(QVActivateAnimationOptionsPlayModeEnum(5).toString(), NBXString("MSTOP"));
  EXPECT_EQ(QVChannelBeyondEnum(2).toString(), NBXString("CYCLE_OFFSET"));
  EXPECT_EQ(QVChannelBeyondEnum(6).toString(), NBXString("RELATIVE"));
  EXPECT_EQ(QVChannelInterpolationEnum(4).toString(), NBXString("FIXED"));
  // These ids are one past the highest named ones: 6 for the beyond modes, 5 for the play modes
  // and 4 for the interpolations. The constructor throws, so no object with an invalid id comes
  // into being.
  EXPECT_EQ(failureOf([] { QVChannelBeyondEnum(7); }), "Invalid enum id 7");
  EXPECT_EQ(failureOf([] { QVActivateAnimationOptionsPlayModeEnum(6); }), "Invalid enum id 6");
  EXPECT_EQ(failureOf([] { QVChannelInterpolationEnum(5); }), "Invalid enum id 5");
}

TEST(AnimationEnums, CloneKeepsClassEnumerationIdAndState) {
  QVChannelBeyondEnum oscillate(5);
  std::unique_ptr<NBXObject> copy(oscillate.clone());
  auto* same = dynamic_cast<QVChannelBeyondEnum*>(copy.get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->getClass(), QVChannelBeyondEnum::staticClass());
  // The pointers are compared: the clone shares the descriptor and does not copy it.
  EXPECT_EQ(same->getDescriptor(), oscillate.getDescriptor());
  EXPECT_EQ(same->getValue(), 5);
  EXPECT_TRUE(same->isDefined());

  QVChannelBeyondEnum undefined;
  std::unique_ptr<NBXObject> undefinedCopy(undefined.clone());
  // Being undefined is copied too; the clone must not turn into a defined value with some default
  // id.
  EXPECT_FALSE(dynamic_cast<NBXAttribute&>(*undefinedCopy).isDefined());
}

namespace {

// An object reference whose class is given by name, with an empty body.
Bytes objectNamed(const std::string& name) {
  // The length of the name goes into a single byte, so names must stay below 256 characters.
  Bytes bytes = {0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, static_cast<unsigned char>(name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

}  // namespace

TEST(AnimationEnums, StreamsCreateOnlyTheEnumerations) {
  // The stream form of a value, read back as a new object of its class.
  QVChannelBeyondEnum cycle(1);
  const Bytes bytes = written([&](NBXPersistentOutputStream& out) { out.writeObject(&cycle); });
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  // The caller owns what readObject returns, hence the smart pointer here and the delete in the
  // failing reads below.
  std::unique_ptr<NBXPersistent> read(in.readObject());
  auto* value = dynamic_cast<QVChannelBeyondEnum*>(read.get());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getValue(), 1);

  const auto failure = [](const char* name) {
    return readFailure(objectNamed(name), [](NBXPersistentInputStream& in) {
      delete in.readObject();
    });
  };
  // The error tells how far reading came. QVAnimation and the options can be created by name but
  // are refused for their type, while QVChannel gives no instance at all and is reported as a null
  // pointer.
  EXPECT_EQ(failure("QVAnimation"), "Persistent read failed, Bad type of created instance");
  EXPECT_EQ(failure("QVActivateAnimationOptionsObject"),
            "Persistent read failed, Bad type of created instance");
  EXPECT_EQ(failure("QVChannel"), "Persistent read failed, Null pointer");
}
