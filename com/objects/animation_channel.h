// CAnimationChannel: one channel of a script's animation, made by
// CAnimation::createChannel. It keeps the animation alive, so a channel
// object stays usable after the script drops the animation object.
// Every member answers E_INVALIDARG (no error record) on an object that is
// bound to no channel. Threads: apartment threaded.
#ifndef COM_OBJECTS_ANIMATION_CHANNEL_H
#define COM_OBJECTS_ANIMATION_CHANNEL_H

#include "client/animation/animation.h"
#include "com/framework/dispatch.h"
#include "com/framework/object_root.h"
#include "com/framework/support_error_info.h"

#include "qvvm6.h"

class CAnimationChannel : public ComObjectRoot<ComSingleThreaded>,
                          public ComDispatch<IQVAnimationChannel>,
                          public ComSupportErrorInfo<IQVAnimationChannel> {
public:
  using Interfaces =
      ComInterfaces<IQVAnimationChannel, ComVia<IDispatch, IQVAnimationChannel>, ISupportErrorInfo>;

  void bind(const QVAnimationRef& animation, QVAnimationChannel& channel);

  HRESULT STDMETHODCALLTYPE get_destination(BSTR* destination) override;
  HRESULT STDMETHODCALLTYPE put_destination(BSTR destination) override;
  HRESULT STDMETHODCALLTYPE get_after(BSTR* mode) override;
  HRESULT STDMETHODCALLTYPE put_after(BSTR mode) override;
  HRESULT STDMETHODCALLTYPE get_before(BSTR* mode) override;
  HRESULT STDMETHODCALLTYPE put_before(BSTR mode) override;
  HRESULT STDMETHODCALLTYPE addKeyframe(float time, float value, BSTR inInterpolation,
                                        BSTR outInterpolation) override;
  HRESULT STDMETHODCALLTYPE addKeyframeWithTangents(float time, float value, BSTR inInterpolation,
                                                    BSTR outInterpolation, float inTanX, float inTanY,
                                                    float outTanX, float outTanY) override;

private:
  // Runs body on the bound channel; E_INVALIDARG when there is none.
  template <class Body>
  HRESULT onChannel(Body&& body);

  QVAnimationRef animation_;
  QVAnimationChannel* channel_ = nullptr;
};

#endif
