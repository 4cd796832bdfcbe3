// The module's entry point and its four exports: the COM module with its
// object map (the classes hosts may create), class objects, and
// registration through the registry scripts and the type library.
#include "com/framework/class_factory.h"
#include "com/framework/module.h"
#include "com/module/resource_ids.h"
#include "com/objects/animation.h"
#include "com/objects/command_list.h"
#include "com/objects/title_manager.h"

#include "qvvm6.h"

namespace {

const ComClassEntry kClasses[] = {
    {&CLSID_TitleManager, comClassFactory<CTitleManager>(), kTitleManagerRegistryScript},
    {&CLSID_Animation, comClassFactory<CAnimation>(), kAnimationRegistryScript},
    {&CLSID_CommandList, comClassFactory<CCommandList>(), kCommandListRegistryScript},
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    ComModule::instance().init(instance, kClasses, LIBID_QVVM6Lib);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    ComModule::instance().term();
  }
  return TRUE;
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return ComModule::instance().canUnloadNow(); }

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return ComModule::instance().getClassObject(clsid, iid, out);
}

extern "C" HRESULT WINAPI DllRegisterServer() { return ComModule::instance().registerServer(); }

extern "C" HRESULT WINAPI DllUnregisterServer() { return ComModule::instance().unregisterServer(); }
