// COM classes for the framework tests, built on the module's own interfaces:
// an animation-shaped object with events and class information, and a
// title-manager-shaped object whose members record what dispatch gave them.
#ifndef TESTS_COM_FRAMEWORK_FAKE_OBJECTS_H
#define TESTS_COM_FRAMEWORK_FAKE_OBJECTS_H

#include "com/framework/class_factory.h"
#include "com/framework/connection_point.h"
#include "com/framework/dispatch.h"
#include "com/framework/module.h"
#include "com/framework/object.h"
#include "com/framework/provide_class_info.h"
#include "com/framework/support_error_info.h"

#include "qvvm6.h"

#include <new>
#include <string>

// Sets the thread's error record to text and returns E_FAIL.
inline HRESULT failWithRecord(const wchar_t* text) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return E_FAIL;
  create->SetDescription(const_cast<LPOLESTR>(text));
  IErrorInfo* info = nullptr;
  create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
  SetErrorInfo(0, info);
  info->Release();
  create->Release();
  return E_FAIL;
}

class FakeAnimation : public ComObjectRoot<ComSingleThreaded>,
                      public ComDispatch<IQVAnimation>,
                      public ComSupportErrorInfo<IQVAnimation>,
                      public ComConnectionPointContainer,
                      public ComProvideClassInfo {
public:
  using Interfaces = ComInterfaces<IQVAnimation, ComVia<IDispatch, IQVAnimation>, ISupportErrorInfo,
                                   IConnectionPointContainer, IProvideClassInfo, IProvideClassInfo2>;

  FakeAnimation()
      : ComConnectionPointContainer(DIID_IQVCmdEvents),
        ComProvideClassInfo(CLSID_Animation, DIID_IQVCmdEvents) {
    if (outOfMemory) throw std::bad_alloc();  // as a member's allocation would
    ++live;
  }
  ~FakeAnimation() { --live; }

  HRESULT finalConstruct() { return failConstruction ? E_OUTOFMEMORY : S_OK; }

  HRESULT STDMETHODCALLTYPE getNative(int** native) override {
    *native = reinterpret_cast<int*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE createChannel(IQVAnimationChannel** channel) override {
    *channel = nullptr;
    return failWithRecord(L"no channels here");
  }

  // The sinks the events would go to.
  size_t sinkCount() const { return eventSinks().size(); }

  static inline int live = 0;
  static inline bool failConstruction = false;
  static inline bool outOfMemory = false;
};

class FakeTitleManager : public ComObjectRoot<ComSingleThreaded>,
                         public ComDispatch<IQVTitleManager> {
public:
  using Interfaces = ComInterfaces<IQVTitleManager, ComVia<IDispatch, IQVTitleManager>>;

  ~FakeTitleManager() { setHandler(nullptr); }

  // Succeeds with the name; fails without a record on an empty one.
  HRESULT STDMETHODCALLTYPE setProject(BSTR name) override {
    project = name ? name : L"";
    return project.empty() ? E_INVALIDARG : S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_onCommandCallback(IDispatch* handler) override {
    ++handlerPuts;
    setHandler(handler);
    return S_OK;
  }
  // Fails with a record.
  HRESULT STDMETHODCALLTYPE createAnimation(IQVAnimation** anim) override {
    *anim = nullptr;
    return failWithRecord(L"cannot animate");
  }
  // Leaves a record behind and succeeds.
  HRESULT STDMETHODCALLTYPE getValmoraVersion(BSTR* version) override {
    failWithRecord(L"left behind");
    *version = SysAllocString(L"1.0");
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE createTitle(VARIANT, IQVTitle**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getClient(IQVClient**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE addCommandCallbackListener(IDispatch*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE createAnimationOptions(IQVAnimationOptions**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE findTitleByZone(BSTR, IQVTitle**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE findTitleByName(BSTR, IQVTitle**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE createTitleInChannel(BSTR, int, IQVTitle**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE createCommandList(IQVCommandList**) override { return E_NOTIMPL; }

  std::wstring project;
  IDispatch* handler = nullptr;
  int handlerPuts = 0;

private:
  void setHandler(IDispatch* next) {
    if (next) next->AddRef();
    if (handler) handler->Release();
    handler = next;
  }
};

// Makes the fake animation the test program's one creatable class.
inline void initTestModule() {
  static const ComClassEntry kClasses[] = {{&CLSID_Animation, comClassFactory<FakeAnimation>(), 0}};
  ComModule::instance().init(GetModuleHandleW(nullptr), kClasses, LIBID_QVVM6Lib);
}

#endif
