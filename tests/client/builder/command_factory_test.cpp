/*
 * Checks that factory calls turn their arguments into commands, refuse bad arguments without
 * adding anything, and settle who frees the objects handed in. Calls go through a
 * RecordingBuilder, often inside an open level so that the sent packet shows just what was added.
 * Destroy handlers report to variables at namespace scope when an animation or attribute value
 * dies, which lets tests place each deletion before or after end(). Other tests cover generated
 * names, callback ids, stop requests and the NaN check on values.
 */
#include "client/animation/activate_animation_options.h"
#include "client/animation/animation.h"
#include "client/zones_state.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_vec2s.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_vecnf.h"
#include "object/attribute/attribute_wstring.h"
#include "tests/support/failure_text.h"
#include "tests/support/item_hex.h"
#include "tests/support/memory_log.h"
#include "tests/support/recording_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The caller owns the returned attribute and must pass it on, to setAttribute or to a shared_ptr.
NBXAttributeVec3f* vec3f(float x, float y, float z) {
  auto* value = new NBXAttributeVec3f;
  *value = NBXVec3f(x, y, z);
  return value;
}

// Every factory builds its one command from its arguments.
TEST(CommandFactoryTest, EachFactoryAddsItsCommand) {
  RecordingBuilder builder;
  // One level around all the calls puts the 29 commands into a single packet, in call order.
  builder.beginImmediate(true);
  QVActivateAnimationOptions options;
  options.setName("o");
  const QVAnimationRef animation(new QVAnimation);
  QVZonesState zones;
  zones.set("z", true);
  // The returned name is the bare one, while the command text shows it joined to the parent: "t"
  // under "Root" becomes Root/t.
  EXPECT_STREQ(builder.createNode("Text", "t", "Root").c_str(), "t");
  EXPECT_STREQ(builder.createEffect(NBXWString(L"Blur"), "b", "Root").c_str(), "b");
  // The arguments are source, new name and parent, so this copies Root/t to Root/u.
  builder.copyNode("Root/t", "u", "Root");
  builder.deleteNode("Root/t");
  builder.deleteEffect("Root/b");
  builder.renameTarget("Root/u", "v");
  builder.activateEffect("Root/b");
  builder.preload("Root/v");
  builder.loadScene("s.scn", "Root", "n");
  // The command text leaves the title out, which is why the two scene loads read the same in the
  // expected list.
  builder.loadScene("s.scn", "Root", "n", "Title");
  builder.setAttribute("Root/v", "alpha", new NBXAttributeFloat(0.5f));
  builder.activateAnimation("in", "Root/v", options);
  builder.activateAnimationObj(animation.get(), "Root/v", options);
  builder.stopAnimation("in", "Root/v");
  builder.accelerateAnimation("in", "Root/v", 2, QVTime(1));
  builder.storeAnimation("kept", "Root/v", animation.get());
  builder.removeAnimation("kept", "Root/v");
  builder.activateAction("act", "zone", true, "Root/v");
  builder.transactionBegin("t", false);
  builder.transactionEnd();
  builder.transactionRoll("t");
  builder.transactionStop("t");
  builder.setZoneState(zones);
  // Ids come from a counter shared by all builders, so the expected text is built from the id
  // returned here and not from a fixed number.
  const int32_t id = builder.commandCallback();
  builder.sendMessage(NBXWString(L"hello"));
  builder.wait(3);
  // The three preview calls make the same command and differ in its type: 0 here, then 1 and 2.
  builder.preview(4);
  builder.previewScheduleBegin(5);
  builder.previewScheduleEnd(6);
  builder.end();
  // Only the name was set on the options; the other entries are their default values.
  const std::string opts = "offset=0.000000,skip=0.000000,end=INF,playMode=FORWARD,"
                           "enableFinish=true,name=o,speed=1";
  EXPECT_EQ(builder.sent(),
            (Sent{{
                "Create node Text as Root/t",
                "Create effect Blur as Root/b",
                "CopyNode Root/t to Root/u",
                "DeleteNode Root/t",
                "DeleteEffect Root/b",
                "Rename Root/u to v",
                "ActivateEffect Root/b",
                "PreloadCommand Root/v",
                "LoadScene s.scn to parent Root",
                "LoadScene s.scn to parent Root",
                "Set Root/v:alpha=0.500000",
                "Animate target=Root/v, opts=(" + opts + "), Name=in",
                "Animate target=Root/v, opts=(" + opts + "), Obj",
                "StopAnimation in on Root/v",
                "AccelerateAnimation in on Root/v",
                "StoreLocalAnimation kept on Root/v",
                "RemoveLocalAnimation kept on Root/v",
                "ActivateAction act on Root/v",
                "TransactionBegin t",
                "TransactionEnd",
                "TransactionRoll t",
                "TransactionStop t",
                "SetZone",
                "Callback " + std::to_string(id),
                "Message hello",
                "Wait 3",
                "Preview 4 type 0",
                "Preview 5 type 1",
                "Preview 6 type 2",
            }}));
  // Two of the commands held this animation. Both let go of it once the packet was sent, leaving
  // the reference held here.
  EXPECT_EQ(animation->getRefCount(), 1);
}

// Checks come before anything is built, and nothing is added when one fails.
TEST(CommandFactoryTest, ArgumentChecks) {
  const QVAnimationRef animation(new QVAnimation);
  // Rows with two bad arguments pin the order of the checks. storeAnimation reports a missing name
  // before a null animation, while setAttribute reports a null value before a missing node or
  // attribute name.
  const struct {
    const char* call;
    std::function<void(QVCommandFactory&)> act;
    std::string failure;
  } cases[] = {
      {"createNode", [](auto& b) { b.createNode("", "n", "Root"); },
       "Illegal Argument Exception, No node type"},
      {"deleteNode", [](auto& b) { b.deleteNode(""); }, "Illegal Argument Exception, No node name"},
      {"renameTarget", [](auto& b) { b.renameTarget("Root/a", ""); },
       "Illegal Argument Exception, No node name"},
      {"storeAnimation", [&](auto& b) { b.storeAnimation("", "Root", animation.get()); },
       "Illegal Argument Exception, No anim name"},
      {"storeAnimation null", [](auto& b) { b.storeAnimation("a", "Root", nullptr); },
       "Null pointer to QVAnimation"},
      {"storeAnimation both", [](auto& b) { b.storeAnimation("", "Root", nullptr); },
       "Illegal Argument Exception, No anim name"},
      {"activateAnimationObj null",
       [](auto& b) { b.activateAnimationObj(nullptr, "Root", QVActivateAnimationOptions()); },
       "Null pointer to QVAnimation"},
      {"transactionBegin", [](auto& b) { b.transactionBegin("", true); },
       "Illegal Argument Exception, No transaction name"},
      {"transactionRoll", [](auto& b) { b.transactionRoll(""); },
       "Illegal Argument Exception, No transaction name"},
      {"transactionStop", [](auto& b) { b.transactionStop(""); },
       "Illegal Argument Exception, No transaction name"},
      {"setAttribute null", [](auto& b) { b.setAttribute("n", "a", nullptr); },
       "Null pointer to NBXAttribute"},
      {"setAttribute node", [](auto& b) { b.setAttribute("", "a", NBXString("v")); },
       "Illegal Argument Exception, No node name"},
      {"setAttribute name", [](auto& b) { b.setAttribute("n", "", NBXString("v")); },
       "Illegal Argument Exception, No attribute name"},
      {"setAttribute null first", [](auto& b) { b.setAttribute("", "", nullptr); },
       "Null pointer to NBXAttribute"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    RecordingBuilder builder;
    // The open level would collect a command added in spite of the failure and show it in the
    // packet sent below.
    builder.beginImmediate(true);
    EXPECT_EQ(failureOf([&] { c.act(builder); }), c.failure);
    builder.end();
    // One packet with no commands in it: an empty level is still sent when it ends.
    EXPECT_EQ(builder.sent(), (Sent{{}}));
  }
  EXPECT_EQ(animation->getRefCount(), 1);
}

// The open level is not left holding a command that can never be written.
TEST(CommandFactoryTest, NullAnimationLeavesTheLevelSendable) {
  RecordingBuilder builder;
  builder.beginImmediate(true);
  builder.deleteEffect("a");
  EXPECT_NE(failureOf([&] {
              builder.activateAnimationObj(nullptr, "Root", QVActivateAnimationOptions());
            }),
            "");
  // The refused call leaves the level and its earlier command alone, so this end works as usual.
  builder.end();
  EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect a"}}));
  EXPECT_EQ(builder.getDepth(), 0);
}

TEST(CommandFactoryTest, GeneratedNamesCountPerFactory) {
  RecordingBuilder builder;
  EXPECT_STREQ(builder.createNode("Text", "", "Root").c_str(), "NoName1");
  // Nodes and effects draw their generated names from the same counter.
  EXPECT_STREQ(builder.createEffect(NBXWString(L"Blur"), "", "Root").c_str(), "NoName2");
  EXPECT_EQ(failureOf([&] { builder.createNode("", "", "Root"); }),
            "Illegal Argument Exception, No node type");
  // The refused call above had an empty name as well and used up NoName3, so the next number is 4.
  EXPECT_STREQ(builder.nextNoName().c_str(), "NoName4");
  RecordingBuilder second;
  // Each factory has its own counter, so a second one starts again at 1.
  EXPECT_STREQ(second.nextNoName().c_str(), "NoName1");
  EXPECT_EQ(builder.sent(), (Sent{{"Create node Text as Root/NoName1"},
                                  {"Create effect Blur as Root/NoName2"}}));
}

TEST(CommandFactoryTest, CallbackIdsAreSharedByAllBuilders) {
  RecordingBuilder first;
  RecordingBuilder second;
  const int32_t id = first.commandCallback();
  // Only distances from the first id are checked, since any test that ran earlier may have moved
  // the shared counter.
  EXPECT_EQ(second.commandCallback(), id + 1);
  EXPECT_EQ(QVCommandFactory::nextCallbackId(), id + 2);
  EXPECT_EQ(second.sent(), (Sent{{"Callback " + std::to_string(id + 1)}}));
}

// With the play mode STOP the command carries a new empty animation: the
// channel count on the wire is 0, whatever the given animation holds.
TEST(CommandFactoryTest, StopRequestCarriesNoKeyframes) {
  const QVAnimationRef animation(new QVAnimation);
  // The one channel matters: if this animation went on the wire, the last item of the body would
  // be 1 instead of 0.
  animation->createChannel().addKeyframe(QVTime(1), 1, 0, 0);
  QVActivateAnimationOptions options;
  options.setPlayMode(QVPlayMode::kStop);
  RecordingBuilder builder;
  builder.activateAnimationObj(animation.get(), "Root", options);
  // A null animation is accepted with the stop mode, as the given one is not used. With default
  // options the same call throws.
  builder.activateAnimationObj(nullptr, "Root", options);
  ASSERT_EQ(builder.packets.size(), 2u);
  const std::string body =
      items({newObjectItem("QVImmediateAction"), kMarker, uint32Item(1),
             newObjectItem("QVActivateClientAnimationCommand"), kMarker, stringItem("Root"),
             int64Item(0), int64Item(0), int64Item(INT64_MAX), int32Item(QVPlayMode::kStop),
             uint8Item(1), stringItem(""), int32Item(0)});
  EXPECT_EQ(hexOf(builder.packets[0].payload), body);
  // Both packets must match byte for byte, whether an animation was given or not.
  EXPECT_EQ(hexOf(builder.packets[1].payload), body);
  // The caller's animation is neither kept nor emptied by the stop request.
  EXPECT_EQ(animation->getRefCount(), 1);
  EXPECT_EQ(animation->getChannelCount(), 1);
}

// A caller's animation outlives the sends; one nobody holds dies with the
// last command that carried it.
bool animationDestroyed = false;
// The handler has no object to report to, so it sets a flag at namespace scope, which has to be
// reset before each part of the test.
void noteAnimationDestroyed(void*, uint64_t) { animationDestroyed = true; }

TEST(CommandFactoryTest, AnimationsLiveAsLongAsTheirHolders) {
  RecordingBuilder builder;
  animationDestroyed = false;
  {
    QVAnimationRef held(new QVAnimation);
    held->addDestroyHandler(&noteAnimationDestroyed, 0);
    // No level is open, so this command is sent and gone before the next line and no longer counts
    // as a holder.
    builder.activateAnimationObj(held.get(), "Root", QVActivateAnimationOptions());
    builder.beginImmediate(true);
    builder.storeAnimation("a", "Root", held.get());
    builder.storeAnimation("b", "Root", held.get());
    // The three holders are the local reference and the two commands waiting in the open level.
    EXPECT_EQ(held->getRefCount(), 3);
    builder.end();
    // Sending destroys both commands and their references, but the local reference keeps the
    // animation alive until the block ends.
    EXPECT_EQ(held->getRefCount(), 1);
    EXPECT_FALSE(animationDestroyed);
  }
  EXPECT_TRUE(animationDestroyed);

  animationDestroyed = false;
  auto* unheld = new QVAnimation;
  unheld->addDestroyHandler(&noteAnimationDestroyed, 0);
  builder.beginImmediate(true);
  // The command becomes the only holder of this animation. The pointer must not be used after
  // end(), which destroys the command and the animation with it.
  builder.storeAnimation("c", "Root", unheld);
  EXPECT_FALSE(animationDestroyed);
  builder.end();
  EXPECT_TRUE(animationDestroyed);
}

// Whether a value reaches the wire or was deleted, it is never left over.
int valuesDestroyed = 0;
// A count rather than a flag, so that a value deleted twice or not at all changes the result.
void noteValueDestroyed(void*, uint64_t) { ++valuesDestroyed; }

// Returns the pointer it was given, so a value can be watched right inside the call that takes it.
NBXAttribute* watched(NBXAttribute* value) {
  value->addDestroyHandler(&noteValueDestroyed, 0);
  return value;
}

TEST(CommandFactoryTest, ATakenValueIsDeletedOnEveryPathThatDropsIt) {
  MemoryLog log;
  RecordingBuilder builder;
  valuesDestroyed = 0;
  builder.beginImmediate(true);
  // The call throws, yet it had already taken the value, so it must delete it; the caller has no
  // pointer left to do so.
  EXPECT_NE(failureOf([&] { builder.setAttribute("", "a", watched(new NBXAttributeInt32(1))); }),
            "");
  EXPECT_NE(failureOf([&] { builder.setAttribute("n", "", watched(new NBXAttributeInt32(2))); }),
            "");
  // NaN raises no exception: the value is deleted and the call returns as if it had worked.
  builder.setAttribute("n", "a", watched(new NBXAttributeFloat(kNaN)));
  // Two values were refused for a missing name and one for being NaN.
  EXPECT_EQ(valuesDestroyed, 3);
  builder.setAttribute("n", "a", watched(new NBXAttributeFloat(1)));
  // The valid value now lives in its command in the open level, and the count rises to 4 when
  // end() sends and destroys that command.
  EXPECT_EQ(valuesDestroyed, 3);
  builder.end();
  EXPECT_EQ(valuesDestroyed, 4);
  EXPECT_EQ(builder.sent(), (Sent{{"Set n:a=1.000000"}}));
}

TEST(CommandFactoryTest, ValueFormsAllEndAsAnAttribute) {
  RecordingBuilder builder;
  // This attribute is on the stack, so setAttribute has to work from a copy and must not delete
  // it. Its value is read again after the send.
  const NBXAttributeInt32 kept(7);
  builder.setAttribute("n", "count", kept);
  builder.setAttribute("n", "text", NBXWString(L"wide"));
  builder.setAttribute("n", "text", NBXString("narrow"));
  EXPECT_EQ(builder.sent(), (Sent{{"Set n:count=7"}, {"Set n:text=wide"}, {"Set n:text=narrow"}}));
  EXPECT_EQ(kept.getValue(), 7);
  // Both texts go on the wire as NBXAttributeWString.
  const std::string wire = hexOf(builder.packets[2].payload);
  EXPECT_NE(wire.find(newObjectItem("NBXAttributeWString")), std::string::npos);
}

TEST(CommandFactoryTest, NaNInAnyFloatChannelIsInvalid) {
  const float withNaN[] = {kNaN};
  const float clean[] = {1.5f};
  NBXAttributeInt32 undefinedInt;
  undefinedInt.setUndefined();
  // NaN in a single component is enough to refuse a value, wherever it stands, but infinity
  // passes. An empty vector has no component to fail, and the string "nan" is mere text.
  const struct {
    const char* what;
    std::shared_ptr<NBXAttribute> value;
    bool valid;
  } cases[] = {
      {"Float NaN", std::make_shared<NBXAttributeFloat>(kNaN), false},
      {"Float", std::make_shared<NBXAttributeFloat>(1.5f), true},
      {"Float infinite", std::make_shared<NBXAttributeFloat>(INFINITY), true},
      {"Double NaN", std::make_shared<NBXAttributeDouble>(std::nan("")), false},
      {"Vec3f NaN in x", std::shared_ptr<NBXAttribute>(vec3f(kNaN, 0, 0)), false},
      {"Vec3f NaN in z", std::shared_ptr<NBXAttribute>(vec3f(0, 0, kNaN)), false},
      {"Vec3f", std::shared_ptr<NBXAttribute>(vec3f(1, 2, 3)), true},
      {"VecNf of one NaN", std::make_shared<NBXAttributeVecNf>(1, withNaN), false},
      {"VecNf of one", std::make_shared<NBXAttributeVecNf>(1, clean), true},
      {"VecNf empty", std::make_shared<NBXAttributeVecNf>(), true},
      {"Vec2s", std::make_shared<NBXAttributeVec2s>(), true},
      {"Int32", std::make_shared<NBXAttributeInt32>(3), true},
      {"Bool", std::make_shared<NBXAttributeBool>(true), true},
      {"String nan", std::make_shared<NBXAttributeString>(NBXString("nan")), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QVCommandFactory::isValidValue(*c.value), c.valid) << c.what;
  }
}

TEST(CommandFactoryTest, InvalidValueIsReportedAndDropped) {
  MemoryLog log;
  RecordingBuilder builder;
  NBXAttributeVec3f* value = vec3f(1, kNaN, 3);
  // The text has to be taken now, because setAttribute deletes the invalid value before the report
  // is compared.
  const std::string text = value->toString().c_str();
  builder.setAttribute("Root/n", "position", value);
  EXPECT_TRUE(builder.packets.empty());
  // The report names the target, the attribute and the value, and is the only sign of the dropped
  // call, as nothing is thrown or sent.
  EXPECT_EQ(log.reports(),
            (std::vector<std::string>{"ERROR |qv2.setAttribute(Root/n,position) called with "
                                      "invalid value " + text}));
}

}  // namespace
