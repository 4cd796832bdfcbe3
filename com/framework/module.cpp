/*
 * Holds the module's handle, object map and library id in a single static instance and serves
 * class lookup and registration from them. init has to run first, since the others read what it
 * stores. After term the map is empty, so a lookup finds no class.
 */
#include "com/framework/module.h"

#include "com/framework/out_of_memory.h"
#include "com/framework/registrar.h"
#include "com/framework/type_library.h"

ComModule& ComModule::instance() {
  static ComModule module;
  return module;
}

void ComModule::init(HINSTANCE module, const ComClassEntry* classes, size_t count,
                     const GUID& libraryId) {
  module_ = module;
  // Kept as a pointer, not copied: the array must stay alive until term.
  classes_ = classes;
  classCount_ = count;
  libraryId_ = libraryId;
}

void ComModule::term() {
  comReleaseTypeInfos();
  classes_ = nullptr;
  classCount_ = 0;
}

std::wstring ComModule::getPath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(module_, &path[0], static_cast<DWORD>(path.size()));
    // GetModuleFileNameW returns the whole buffer size when it truncates, so only a smaller length
    // means a complete path. The buffer grows from 260 to 520, then 1040 characters.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

HRESULT ComModule::getClassObject(REFCLSID clsid, REFIID iid, void** out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (size_t i = 0; i < classCount_; ++i) {
    if (*classes_[i].clsid == clsid) return classes_[i].factory->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule::registerServer() const {
  return comCatchOutOfMemory([&] {
    const std::wstring path = getPath();
    for (size_t i = 0; i < classCount_; ++i) {
      HRESULT result = comRunRegistryScript(module_, classes_[i].registryResource, path, true);
      // Classes already registered stay so, and the type library is not reached.
      if (FAILED(result)) return result;
    }
    return comRegisterTypeLibrary(path);
  });
}

HRESULT ComModule::unregisterServer() const {
  return comCatchOutOfMemory([&] {
    const std::wstring path = getPath();
    HRESULT first = S_OK;
    for (size_t i = 0; i < classCount_; ++i) {
      HRESULT result = comRunRegistryScript(module_, classes_[i].registryResource, path, false);
      // Goes on after a failure so that later classes are still removed; the earliest failure is
      // reported.
      if (FAILED(result) && SUCCEEDED(first)) first = result;
    }
    HRESULT library = comUnregisterTypeLibrary(path);
    return FAILED(first) ? first : library;
  });
}
