// CAnimation: a client-built keyframe animation for scripts (coclass
// Animation, "QVVm6.Animation.1"). It holds one counted reference on its
// QVAnimation; commands that carry the animation hold their own, so the
// animation lives as long as the object or any command that shares it.
//
//   Set a = CreateObject("QVVm6.Animation")
//   Set ch = a.createChannel
//
// Raises no error records. Threads: apartment threaded.
#ifndef COM_OBJECTS_ANIMATION_H
#define COM_OBJECTS_ANIMATION_H

#include "client/animation/animation.h"
#include "com/framework/dispatch.h"
#include "com/framework/own_object.h"
#include "com/framework/support_error_info.h"

#include "qvvm6.h"

class CAnimation : public ComObjectRoot<ComSingleThreaded>,
                   public ComDispatch<IQVAnimation>,
                   public ComSupportErrorInfo<IQVAnimation> {
public:
  using Interfaces = ComInterfaces<IQVAnimation, ComVia<IDispatch, IQVAnimation>, ISupportErrorInfo,
                                   ComSelf<CAnimation, IQVAnimation>>;
  static const IID& selfId();

  CAnimation();

  // The wrapped animation, for the module's commands.
  QVAnimation* animation() const { return animation_.get(); }

  HRESULT STDMETHODCALLTYPE getNative(int** native) override;
  HRESULT STDMETHODCALLTYPE createChannel(IQVAnimationChannel** channel) override;

private:
  QVAnimationRef animation_;
};

#endif
