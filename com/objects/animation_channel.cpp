/*
 * Forwards a script's property and keyframe calls to one channel inside a QVAnimation.
 * CAnimation::createChannel binds the object first; after that each call checks its out pointer,
 * if it has one, and goes through onChannel, which tests the binding and runs the work inside the
 * quiet error boundary. Modes and interpolations cross as text and are converted on the way in and
 * out.
 */
#include "com/objects/animation_channel.h"

#include "com/conversion/text_conversion.h"
#include "com/error.h"

void CAnimationChannel::bind(const QVAnimationRef& animation, QVAnimationChannel& channel) {
  // The counted reference is what keeps channel_ usable: channel_ is a plain pointer to a channel
  // of this animation, so the two must be set together.
  animation_ = animation;
  channel_ = &channel;
}

template <class Body>
HRESULT CAnimationChannel::onChannel(Body&& body) {
  // Tested before body runs, so the bodies can take a valid channel reference for granted.
  if (!channel_) return E_INVALIDARG;
  return comQuietBoundary([&] {
    body(*channel_);
    return S_OK;
  });
}

HRESULT CAnimationChannel::get_destination(BSTR* destination) {
  // The out pointer is checked and cleared ahead of the binding test, so an unbound object still
  // leaves a null string behind.
  if (!destination) return E_POINTER;
  *destination = nullptr;
  return onChannel([&](QVAnimationChannel& channel) { *destination = stringToBstr(channel.getDestination()); });
}

HRESULT CAnimationChannel::put_destination(BSTR destination) {
  return onChannel([&](QVAnimationChannel& channel) { channel.setDestination(bstrToString(destination)); });
}

HRESULT CAnimationChannel::get_after(BSTR* mode) {
  if (!mode) return E_POINTER;
  *mode = nullptr;
  return onChannel([&](QVAnimationChannel& channel) {
    *mode = stringToBstr(QVAnimationChannel::beyondToString(channel.getAfter()));
  });
}

HRESULT CAnimationChannel::put_after(BSTR mode) {
  return onChannel([&](QVAnimationChannel& channel) {
    // Both conversions finish before setAfter runs, so one that throws leaves the old mode in
    // place.
    channel.setAfter(QVAnimationChannel::beyondFromString(bstrToString(mode)));
  });
}

HRESULT CAnimationChannel::get_before(BSTR* mode) {
  if (!mode) return E_POINTER;
  *mode = nullptr;
  return onChannel([&](QVAnimationChannel& channel) {
    *mode = stringToBstr(QVAnimationChannel::beyondToString(channel.getBefore()));
  });
}

HRESULT CAnimationChannel::put_before(BSTR mode) {
  return onChannel([&](QVAnimationChannel& channel) {
    channel.setBefore(QVAnimationChannel::beyondFromString(bstrToString(mode)));
  });
}

HRESULT CAnimationChannel::addKeyframe(float time, float value, BSTR inInterpolation,
                                       BSTR outInterpolation) {
  return onChannel([&](QVAnimationChannel& channel) {
    // The out mode is converted before the in mode, the reverse of the parameter order. Both come
    // before the insertion, so a conversion that throws adds no keyframe.
    int32_t out = QVAnimationChannel::interpolationFromString(bstrToString(outInterpolation));
    int32_t in = QVAnimationChannel::interpolationFromString(bstrToString(inInterpolation));
    channel.addKeyframe(QVTime(time), value, in, out);
  });
}

HRESULT CAnimationChannel::addKeyframeWithTangents(float time, float value, BSTR inInterpolation,
                                                   BSTR outInterpolation, float inTanX, float inTanY,
                                                   float outTanX, float outTanY) {
  return onChannel([&](QVAnimationChannel& channel) {
    int32_t out = QVAnimationChannel::interpolationFromString(bstrToString(outInterpolation));
    int32_t in = QVAnimationChannel::interpolationFromString(bstrToString(inInterpolation));
    // The four floats pair up as (inTanX, inTanY) and (outTanX, outTanY), in before out like the
    // modes.
    channel.addKeyframeWithTangents(QVTime(time), value, in, out, NBXVec2f(inTanX, inTanY),
                                    NBXVec2f(outTanX, outTanY));
  });
}
