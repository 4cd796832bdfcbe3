// The binding pattern, through the animation bindings: the order of an
// invoker's checks, the argument kinds and their failures, factories, and
// the shape of every bound descriptor.
#include "bindings/activate_animation_options_object.h"
#include "bindings/animation_enums.h"
#include "bindings/binding.h"
#include "client/animation/animation.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_enum.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_vec2f.h"
#include "object/attribute/attribute_exception.h"
#include "object/reflection/constructor.h"
#include "object/reflection/method.h"
#include "tests/support/failure_text.h"
#include "tests/support/reflected_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Both texts are compared whole with what failureOf returns, so rewording either message in the
// bindings breaks nearly every refusal test below.
const char* const kCountFailure = "Invalid argument count";
const char* const kTypeFailure = "Invalid argument type";

// The size of argumentTypes doubles as the declared argument count: it picks the method in a
// lookup and gives the one-too-many and one-too-few counts of the refusal test.
struct MethodRow {
  const char* name;
  const char* returnType;  // "" for none
  std::vector<const char*> argumentTypes;
  uint32_t modifiers;
};

// An empty methods list is a real expectation, not a gap: the three enumeration rows state that
// their classes bind no methods of their own.
struct ClassRow {
  const char* name;
  const char* superclass;  // "" for none
  uint32_t modifiers;
  // True demands exactly one constructor, with modifiers 8 and no arguments; false demands none.
  bool creatable;
  std::vector<MethodRow> methods;
};

const char* const kString = "NBXAttributeString";
const char* const kFloat = "NBXAttributeFloat";
const char* const kInterpolation = "QVChannelInterpolationEnum";
const char* const kVec2f = "NBXAttributeVec2f";

// Built on the first call and shared by three tests. Position matters: methods[i] is compared with
// the descriptor's method i, so a newly bound method has to be entered at the place where the
// binding defines it, not just appended.
const std::vector<ClassRow>& boundClasses() {
  static const std::vector<ClassRow> rows = {
      {"QVActivateAnimationOptionsObject", "", 1, true,
       {{"getPlayMode", "QVActivateAnimationOptionsPlayModeEnum", {}, 8},
        {"setPlayMode", "", {"QVActivateAnimationOptionsPlayModeEnum"}, 8},
        {"getPlayModeToString", kString, {}, 8},
        {"setPlayModeFromString", "", {kString}, 8},
        {"getOffsetToFloat", kFloat, {}, 8},
        {"setOffsetFromFloat", "", {kFloat}, 8},
        {"getSkipToFloat", kFloat, {}, 8},
        {"setSkipFromFloat", "", {kFloat}, 8},
        {"getEndToFloat", kFloat, {}, 8},
        {"setEndFromFloat", "", {kFloat}, 8},
        {"getEnableFinish", "NBXAttributeBool", {}, 8},
        {"setEnableFinish", "", {"NBXAttributeBool"}, 8},
        {"getName", kString, {}, 8},
        {"setName", "", {kString}, 8},
        {"setWatchID", "", {"NBXAttributeInt32"}, 8},
        {"setSpeed", "", {kFloat}, 8}}},
      {"QVAnimation", "", 8, true,
       {{"createChannel", "QVChannel", {}, 8},
        {"copyChannel", "QVChannel", {"QVChannel"}, 8},
        {"removeChannel", "", {kString}, 8}}},
      {"QVChannel", "", 1, false,
       {{"setDestination", "", {kString}, 8},
        {"getDestination", kString, {}, 8},
        {"getTargetAddress", kString, {}, 8},
        {"getName", kString, {}, 8},
        {"addKeyframe", "", {kFloat, kFloat, kInterpolation, kInterpolation}, 8},
        {"addKeyframeWithTangents", "",
         {kFloat, kFloat, kInterpolation, kInterpolation, kVec2f, kVec2f}, 8},
        {"setKeyframeWithTangents", "",
         {kFloat, kFloat, kInterpolation, kInterpolation, kVec2f, kVec2f}, 8},
        {"removeKeyframes", "", {}, 8},
        {"setBefore", "", {"QVChannelBeyondEnum"}, 8},
        {"setAfter", "", {"QVChannelBeyondEnum"}, 8},
        {"getBefore", "QVChannelBeyondEnum", {}, 8},
        {"getAfter", "QVChannelBeyondEnum", {}, 8}}},
      {"QVActivateAnimationOptionsPlayModeEnum", "NBXAttributeEnum", 1, true, {}},
      {"QVChannelBeyondEnum", "NBXAttributeEnum", 8, true, {}},
      {"QVChannelInterpolationEnum", "NBXAttributeEnum", 8, true, {}},
  };
  return rows;
}

// Turns a null class into the empty text, which is how the table writes a missing return type, so
// one comparison covers methods with and without a result.
std::string nameOf(const NBXClass* type) { return type ? type->getName().c_str() : ""; }

}  // namespace

// Walks the table and holds every registered descriptor against its row. The nested traces name
// the class and the method, since a bare mismatch inside these loops would not say which row
// failed.
TEST(BindingPattern, EveryBoundClassHasItsDescriptorInTableOrder) {
  for (const ClassRow& row : boundClasses()) {
    SCOPED_TRACE(row.name);
    NBXClass* type = NBXClass::forName(row.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getModifiers(), row.modifiers);
    EXPECT_EQ(type->getSuperclassCount(), row.superclass[0] ? 1 : 0);
    if (row.superclass[0]) {
      EXPECT_EQ(nameOf(type->getSuperclass(0)), row.superclass);
    }
    // An assertion rather than an expectation, because the lines below fetch constructor 0 and may
    // do so only once it is known to exist.
    ASSERT_EQ(type->getConstructorCount(), row.creatable ? 1 : 0);
    if (row.creatable) {
      EXPECT_EQ(type->getConstructor(0)->getModifiers(), 8u);
      EXPECT_EQ(type->getConstructor(0)->getArgumentCount(), 0);
    }
    // Stops the test on a different method count; otherwise row.methods[i] below would be read
    // past its end when the descriptor has more methods than the row.
    ASSERT_EQ(type->getMethodCount(), static_cast<int>(row.methods.size()));
    for (int i = 0; i < type->getMethodCount(); ++i) {
      const MethodRow& expected = row.methods[i];
      const NBXMethod* method = type->getMethod(i);
      SCOPED_TRACE(expected.name);
      EXPECT_EQ(method->getName(), NBXString(expected.name));
      EXPECT_EQ(nameOf(method->getReturnType()), expected.returnType);
      EXPECT_EQ(method->getModifiers(), expected.modifiers);
      ASSERT_EQ(method->getArgumentCount(), static_cast<int>(expected.argumentTypes.size()));
      for (int a = 0; a < method->getArgumentCount(); ++a)
        EXPECT_EQ(nameOf(method->getArgumentType(a)), expected.argumentTypes[a]);
    }
  }
}

// The count is checked before anything else: the arguments offered here are
// well-formed objects, and self is of the right class.
TEST(BindingPattern, EveryMethodRefusesAnotherCountAndAMisfit) {
  // One live object for each class that has methods, so that self is right in every call and a
  // refusal can come only from the count or the arguments.
  QVActivateAnimationOptionsObject options;
  QVAnimation animation;
  QVAnimationChannel& channel = animation.createChannel();
  NBXAttributeString valid("1");
  // Eight slots cover the longest call made here: the two tangent methods declare six arguments,
  // and one too many makes seven.
  std::vector<NBXObject*> arguments(8, &valid);
  // An options object is no attribute and no channel, and no method in the table takes one as an
  // argument, so it misfits both the value arguments and the reference argument of copyChannel.
  QVActivateAnimationOptionsObject misfit;
  std::vector<NBXObject*> misfits(8, &misfit);
  for (const ClassRow& row : boundClasses()) {
    // Stays null for the enumeration rows. Their method lists are empty, so the loop below never
    // invokes anything with it.
    NBXObject* self = nullptr;
    if (std::string(row.name) == "QVActivateAnimationOptionsObject") self = &options;
    if (std::string(row.name) == "QVAnimation") self = &animation;
    if (std::string(row.name) == "QVChannel") self = &channel;
    for (const MethodRow& method : row.methods) {
      SCOPED_TRACE(std::string(row.name) + "." + method.name);
      const int declared = static_cast<int>(method.argumentTypes.size());
      const NBXMethod* found = methodNamed(row.name, method.name, declared);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(failureOf([&] { found->invoke(self, declared + 1, arguments.data()); }),
                kCountFailure);
      // A method without arguments has no smaller count to try and no argument that could misfit.
      // For addKeyframe, which declares four, the calls offer five, three and then four misfits.
      if (declared > 0) {
        EXPECT_EQ(failureOf([&] { found->invoke(self, declared - 1, arguments.data()); }),
                  kCountFailure);
        // An object that fits none of the declared classes.
        EXPECT_EQ(failureOf([&] { found->invoke(self, declared, misfits.data()); }),
                  kTypeFailure);
      }
    }
  }
}

TEST(BindingPattern, EveryFactoryRefusesArgumentsAndMakesItsOwnClass) {
  for (const ClassRow& row : boundClasses()) {
    // QVChannel is the one row skipped here: it has no constructor, and its channels come from an
    // animation's createChannel.
    if (!row.creatable) continue;
    SCOPED_TRACE(row.name);
    NBXClass* type = NBXClass::forName(row.name);
    NBXAttributeInt32 argument(1);
    NBXObject* arguments[] = {&argument};
    EXPECT_EQ(failureOf([&] { type->getConstructor(0)->newInstance(1, arguments); }),
              kCountFailure);
    std::unique_ptr<NBXObject> made(type->newInstance());
    ASSERT_NE(made, nullptr);
    // Compares descriptors by address, so a factory that makes an object of some other class, even
    // a related one, is caught.
    EXPECT_EQ(made->getClass(), type);
  }
}

// Takes the failures of a value argument one by one: null, not an attribute, and undefined. The
// last is raised as a different exception type, which is why failureOf is told which one to expect
// there.
TEST(BindingPattern, ValueArgumentsFailByPositionAndKind) {
  QVActivateAnimationOptionsObject options;
  QVAnimation animation;
  NBXAttributeFloat time(1.0f);
  // Built without a value, hence undefined. Although it is an int32, the failure below names
  // NBXAttributeString: the argument is first converted into the declared class, and the undefined
  // state shows only when that string is read.
  NBXAttributeInt32 undefinedNumber;

  // A null value argument is named by its position.
  EXPECT_EQ(failureOf([&] { callByName(options, "setName", {nullptr}); }),
            "Null pointer to args[0]");
  // An object that is no attribute is of the wrong type.
  EXPECT_EQ(failureOf([&] { callByName(options, "setName", {&animation}); }), kTypeFailure);
  // An undefined value fails where the getter tests it.
  EXPECT_EQ(failureOf<NBXUndefinedAttributeValue>(
                [&] { callByName(options, "setName", {&undefinedNumber}); }),
            "Undefined value of type class NBXAttributeString");
  // Arguments are examined before self: a null second argument on an
  // options object (no channel) is reported first.
  EXPECT_EQ(failureOf([&] {
              // Two things are wrong in this call, self and the second argument, and the text
              // shows which check comes first. The time in slot 0 passes, so the null is reported
              // as args[1]. The temporary vector lives until the invoke returns.
              methodNamed("QVChannel", "addKeyframe", 4)
                  ->invoke(&options, 4,
                           std::vector<NBXObject*>{&time, nullptr, &time, &time}.data());
            }),
            "Null pointer to args[1]");
}

// The caller need not offer the exact declared class: the int32 12 arrives in setName as the text
// 12, and the text MSTOP arrives in setPlayMode as the value 5.
TEST(BindingPattern, OtherAttributesConvertIntoTheDeclaredClass) {
  QVActivateAnimationOptionsObject options;
  NBXAttributeInt32 number(12);
  callByName(options, "setName", {&number});
  EXPECT_EQ(options.getName(), NBXString("12"));

  // Bool takes its stored value without testing it: undefined gives false.
  NBXAttributeInt32 undefinedNumber;
  callByName(options, "setEnableFinish", {&undefinedNumber});
  EXPECT_FALSE(options.getEnableFinish());

  // An enumeration argument takes a text naming one of its values.
  NBXAttributeString stop("MSTOP");
  callByName(options, "setPlayMode", {&stop});
  EXPECT_EQ(options.getPlayMode(), 5);
}

// Reference arguments differ from value arguments on null: copyChannel reports a wrong type, where
// setName names the position. A null self is likewise a wrong type.
TEST(BindingPattern, ReferenceArgumentsAndSelfAreTypeTested) {
  QVAnimation animation;
  QVActivateAnimationOptionsObject options;
  NBXAttributeString destination("a:b.c");

  EXPECT_EQ(failureOf([&] { callByName(animation, "copyChannel", {nullptr}); }), kTypeFailure);
  EXPECT_EQ(failureOf([&] { callByName(animation, "copyChannel", {&options}); }), kTypeFailure);
  NBXMethod* setDestination = methodNamed("QVChannel", "setDestination", 1);
  NBXObject* arguments[] = {&destination};
  // The destination is a valid string and the count is right, so only self is left to cause the
  // failure, first as null and then as an object of another class.
  EXPECT_EQ(failureOf([&] { setDestination->invoke(nullptr, 1, arguments); }), kTypeFailure);
  EXPECT_EQ(failureOf([&] { setDestination->invoke(&options, 1, arguments); }), kTypeFailure);
  // The refused copyChannel calls must not leave a half-made channel behind.
  EXPECT_EQ(animation.getChannelCount(), 0);
}

namespace {

// A class derived from a bound class, as the COM layer derives its parts.
class DerivedOptions : public QVActivateAnimationOptionsObject {};

}  // namespace

TEST(BindingPattern, SelfMayBeOfADerivedClass) {
  DerivedOptions options;
  NBXAttributeString name("derived");
  NBXObject* arguments[] = {&name};
  // The method is taken from the base class by name and given a derived self, so a check that
  // demanded exactly the bound class would refuse this call.
  methodNamed("QVActivateAnimationOptionsObject", "setName", 1)->invoke(&options, 1, arguments);
  EXPECT_EQ(options.getName(), NBXString("derived"));
}

TEST(BindingPattern, AttributeResultsAreNewAndTheCallersArgumentsStayUntouched) {
  QVActivateAnimationOptionsObject options;
  NBXAttributeString name("kept");
  callByName(options, "setName", {&name});
  EXPECT_EQ(name.getValue(), NBXString("kept"));  // still the caller's
  auto first = ownedResult<NBXAttributeString>(callByName(options, "getName", {}));
  auto second = ownedResult<NBXAttributeString>(callByName(options, "getName", {}));
  ASSERT_TRUE(first && second);
  // Both results are still held here, so different addresses prove two separate objects; had the
  // first been released already, the second might have reused its memory.
  EXPECT_NE(first.get(), second.get());
  EXPECT_TRUE(first->isDefined());
  EXPECT_EQ(first->getValue(), NBXString("kept"));
}

// What streams create by name is worked out at registration; the animation's
// constructor is the binding's, added to a descriptor the client layer
// registers too.
TEST(BindingPattern, TheRegistryKnowsTheConstructorsBindingsAdd) {
  // The lookup takes the characters and their length separately, so both come from the same string
  // object, which outlives the call.
  const NBXString name("QVAnimation");
  const NBXClassCreation* creation =
      NBXClass::findCreation(name.c_str(), static_cast<uint32_t>(name.length()));
  ASSERT_NE(creation, nullptr);
  EXPECT_NE(creation->constructor, nullptr);
  EXPECT_FALSE(creation->persistent);
}
