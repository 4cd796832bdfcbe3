// ComModule: the COM side of this module - its instance handle, its type
// library id, the classes it hands out (the object map) and the lock count
// that tells the host whether the module may be unloaded.
//
//   static const ComClassEntry kClasses[] = {
//       {&CLSID_Animation, comClassFactory<CAnimation>(), 104},
//   };
//   ComModule::instance().init(dllInstance, kClasses, LIBID_QVVM6Lib);
//
// Every live COM object and every LockServer(TRUE) holds one lock. Class
// factories are static objects and hold none.
//
// Threads: lock and unlock from any thread; init and term run in the
// module's entry point.
#ifndef COM_FRAMEWORK_MODULE_H
#define COM_FRAMEWORK_MODULE_H

#include <windows.h>

#include <unknwn.h>

#include <cstddef>
#include <string>

struct ComClassEntry {
  const CLSID* clsid;
  IClassFactory* factory;
  // The REGISTRY resource that registers the class.
  UINT registryResource;
};

class ComModule {
public:
  static ComModule& instance();

  template <size_t N>
  void init(HINSTANCE module, const ComClassEntry (&classes)[N], const GUID& libraryId) {
    init(module, classes, N, libraryId);
  }
  void init(HINSTANCE module, const ComClassEntry* classes, size_t count, const GUID& libraryId);
  void term();

  void lock() { InterlockedIncrement(&locks_); }
  void unlock() { InterlockedDecrement(&locks_); }
  LONG getLockCount() const { return locks_; }

  HINSTANCE getInstance() const { return module_; }
  const GUID& getLibraryId() const { return libraryId_; }
  // The full path of the module file.
  std::wstring getPath() const;

  // The exports' work.
  HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out) const;
  HRESULT canUnloadNow() const { return locks_ == 0 ? S_OK : S_FALSE; }
  HRESULT registerServer() const;
  HRESULT unregisterServer() const;

private:
  ComModule() = default;

  HINSTANCE module_ = nullptr;
  const ComClassEntry* classes_ = nullptr;
  size_t classCount_ = 0;
  GUID libraryId_ = GUID_NULL;
  LONG locks_ = 0;
};

#endif
