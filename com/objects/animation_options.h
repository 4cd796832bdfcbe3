// CAnimationOptions: the start options of an animation, as a value a script
// fills in (made by the title manager's createAnimationOptions). Titles and
// command lists read or copy the value when a script passes the object to
// animate. Times cross as float seconds, the play mode as its plain name.
//
//   Set o = tm.createAnimationOptions
//   o.offset = 1.5 : o.playMode = "STOP"
//
// Raises no error records. Threads: apartment threaded.
#ifndef COM_OBJECTS_ANIMATION_OPTIONS_H
#define COM_OBJECTS_ANIMATION_OPTIONS_H

#include "client/animation/activate_animation_options.h"
#include "com/framework/dispatch.h"
#include "com/framework/own_object.h"
#include "com/framework/support_error_info.h"

#include "qvvm6.h"

class CAnimationOptions : public ComObjectRoot<ComSingleThreaded>,
                          public ComDispatch<IQVAnimationOptions>,
                          public ComSupportErrorInfo<IQVAnimationOptions> {
public:
  using Interfaces = ComInterfaces<IQVAnimationOptions, ComVia<IDispatch, IQVAnimationOptions>,
                                   ISupportErrorInfo, ComSelf<CAnimationOptions, IQVAnimationOptions>>;
  static const IID& selfId();

  const QVActivateAnimationOptions& options() const { return options_; }

  HRESULT STDMETHODCALLTYPE getNative(int** native) override;
  HRESULT STDMETHODCALLTYPE get_offset(float* seconds) override;
  HRESULT STDMETHODCALLTYPE put_offset(float seconds) override;
  HRESULT STDMETHODCALLTYPE get_skip(float* seconds) override;
  HRESULT STDMETHODCALLTYPE put_skip(float seconds) override;
  HRESULT STDMETHODCALLTYPE get_end(float* seconds) override;
  HRESULT STDMETHODCALLTYPE put_end(float seconds) override;
  HRESULT STDMETHODCALLTYPE get_playMode(BSTR* mode) override;
  HRESULT STDMETHODCALLTYPE put_playMode(BSTR mode) override;
  HRESULT STDMETHODCALLTYPE get_enableFinish(long* on) override;
  HRESULT STDMETHODCALLTYPE put_enableFinish(long on) override;
  HRESULT STDMETHODCALLTYPE get_name(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE put_name(BSTR name) override;
  HRESULT STDMETHODCALLTYPE get_watchID(int* id) override;
  HRESULT STDMETHODCALLTYPE put_watchID(int id) override;

private:
  QVActivateAnimationOptions options_;
};

#endif
