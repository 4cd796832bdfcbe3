// The bindings of the client-built animation ("QVAnimation": a factory for
// an empty animation and three channel methods) and of its channels
// ("QVChannel": twelve methods, no constructor, since channels are made
// through their animation). The client layer defines both descriptors with
// their names only; these registrars add the rest and register them again.
//
// An animation made by the factory starts with reference count 0, like any
// new animation: a caller by name that hands it to a start or store command
// and uses it afterwards holds a QVAnimationRef of its own, else the
// command's release destroys it (client/animation/animation.h).
#include "bindings/animation_enums.h"
#include "bindings/binding.h"
#include "client/animation/animation.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_vec2f.h"
#include "object/reflection/class_registration.h"

namespace {

using Channel = QVAnimationChannel;
using Text = NBXValue<NBXAttributeString>;
using Number = NBXValue<NBXAttributeFloat>;
using Interpolation = NBXValue<QVChannelInterpolationEnum>;
using Tangent = NBXValue<NBXAttributeVec2f>;
using Beyond = QVChannelBeyondEnum;

constexpr auto createChannel = [](QVAnimation& self) -> Channel& { return self.createChannel(); };
constexpr auto copyChannel = [](QVAnimation& self, Channel& channel) -> Channel& {
  return self.copyChannel(channel);
};
constexpr auto removeChannel = [](QVAnimation& self, const NBXString& destination) {
  self.removeChannel(destination);
};

NBXClass* bindAnimation() {
  using Bind = NBXBinding<QVAnimation>;
  static NBXClass* const descriptor = [] {
    NBXClassEx& type = nbxBindingOf(QVAnimation::staticClass());
    type.addConstructor(Bind::constructor());
    type.addMethod(Bind::method<createChannel, NBXReturnsObject<Channel>>("createChannel"));
    type.addMethod(Bind::method<copyChannel, NBXReturnsObject<Channel>, NBXReference<Channel>>(
        "copyChannel"));
    type.addMethod(Bind::method<removeChannel, NBXNoResult, Text>("removeChannel"));
    return &type;
  }();
  return descriptor;
}

constexpr auto setDestination = [](Channel& self, const NBXString& destination) {
  self.setDestination(destination);
};
constexpr auto getDestination = [](Channel& self) { return self.getDestination(); };
constexpr auto getTargetAddress = [](Channel& self) { return self.getTargetAddress(); };
constexpr auto getName = [](Channel& self) { return self.getName(); };
constexpr auto addKeyframe = [](Channel& self, float time, float value, int in, int out) {
  self.addKeyframe(QVTime(time), value, in, out);
};
constexpr auto addKeyframeWithTangents = [](Channel& self, float time, float value, int in,
                                            int out, const NBXVec2f& inTangent,
                                            const NBXVec2f& outTangent) {
  self.addKeyframeWithTangents(QVTime(time), value, in, out, inTangent, outTangent);
};
constexpr auto setKeyframeWithTangents = [](Channel& self, float time, float value, int in,
                                            int out, const NBXVec2f& inTangent,
                                            const NBXVec2f& outTangent) {
  self.setKeyframeWithTangents(QVTime(time), value, in, out, inTangent, outTangent);
};
constexpr auto removeKeyframes = [](Channel& self) { self.removeKeyframes(); };
constexpr auto setBefore = [](Channel& self, int mode) { self.setBefore(mode); };
constexpr auto setAfter = [](Channel& self, int mode) { self.setAfter(mode); };
constexpr auto getBefore = [](Channel& self) { return self.getBefore(); };
constexpr auto getAfter = [](Channel& self) { return self.getAfter(); };

NBXClass* bindChannel() {
  using Bind = NBXBinding<Channel>;
  static NBXClass* const descriptor = [] {
    NBXClassEx& type = nbxBindingOf(Channel::staticClass());
    type.addMethod(Bind::method<setDestination, NBXNoResult, Text>("setDestination"));
    type.addMethod(Bind::method<getDestination, NBXReturns<NBXAttributeString>>("getDestination"));
    type.addMethod(
        Bind::method<getTargetAddress, NBXReturns<NBXAttributeString>>("getTargetAddress"));
    type.addMethod(Bind::method<getName, NBXReturns<NBXAttributeString>>("getName"));
    type.addMethod(Bind::method<addKeyframe, NBXNoResult, Number, Number, Interpolation,
                                Interpolation>("addKeyframe"));
    type.addMethod(Bind::method<addKeyframeWithTangents, NBXNoResult, Number, Number,
                                Interpolation, Interpolation, Tangent, Tangent>(
        "addKeyframeWithTangents"));
    type.addMethod(Bind::method<setKeyframeWithTangents, NBXNoResult, Number, Number,
                                Interpolation, Interpolation, Tangent, Tangent>(
        "setKeyframeWithTangents"));
    type.addMethod(Bind::method<removeKeyframes, NBXNoResult>("removeKeyframes"));
    type.addMethod(Bind::method<setBefore, NBXNoResult, NBXValue<Beyond>>("setBefore"));
    type.addMethod(Bind::method<setAfter, NBXNoResult, NBXValue<Beyond>>("setAfter"));
    type.addMethod(Bind::method<getBefore, NBXReturns<Beyond>>("getBefore"));
    type.addMethod(Bind::method<getAfter, NBXReturns<Beyond>>("getAfter"));
    return &type;
  }();
  return descriptor;
}

}  // namespace

static const NBXClassRegistration registerAnimationBinding(&bindAnimation);
static const NBXClassRegistration registerChannelBinding(&bindChannel);
