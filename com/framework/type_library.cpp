/*
 * Answers type information lookups from a process-wide cache, filled on demand from the type
 * library in the module's own file, and registers or unregisters a library named by path. A lookup
 * tries the map, then loads the library if needed, then asks it and remembers the answer, all
 * under one lock. The registration functions load the library for themselves and touch neither the
 * cache nor its lock.
 */
#include "com/framework/type_library.h"

#include "com/framework/com_ptr.h"
#include "com/framework/module.h"

#include <map>
#include <mutex>

namespace {

struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Never destroyed: objects may still dispatch while statics are destroyed.
struct TypeInfoCache {
  std::mutex lock;
  ComPtr<ITypeLib> library;
  std::map<GUID, ComPtr<ITypeInfo>, GuidLess> types;
};

TypeInfoCache& cache() {
  static TypeInfoCache* instance = new TypeInfoCache;
  return *instance;
}

ComPtr<ITypeLib> loadLibrary(const std::wstring& path) {
  ComPtr<ITypeLib> library;
  // The result code is dropped: a failed load leaves the pointer null, which is what the caller
  // tests.
  LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put());
  return library;
}

}  // namespace

ITypeInfo* comGetTypeInfo(REFGUID guid) {
  TypeInfoCache& types = cache();
  std::lock_guard<std::mutex> guard(types.lock);
  auto found = types.types.find(guid);
  if (found != types.types.end()) {
    // The copy takes its own reference and detach passes that one to the caller, so the map's
    // reference stays.
    ComPtr<ITypeInfo> info = found->second;
    return info.detach();
  }
  // Failures are not cached: a null library is loaded again on the next lookup.
  if (!types.library) types.library = loadLibrary(ComModule::instance().getPath());
  if (!types.library) return nullptr;
  ComPtr<ITypeInfo> info;
  if (FAILED(types.library->GetTypeInfoOfGuid(guid, info.put()))) return nullptr;
  types.types.emplace(guid, info);
  return info.detach();
}

void comReleaseTypeInfos() {
  TypeInfoCache& types = cache();
  std::lock_guard<std::mutex> guard(types.lock);
  types.types.clear();
  types.library = ComPtr<ITypeLib>();
}

HRESULT comRegisterTypeLibrary(const std::wstring& modulePath) {
  ComPtr<ITypeLib> library;
  HRESULT result = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.put());
  if (FAILED(result)) return result;
  return RegisterTypeLib(library.get(), const_cast<OLECHAR*>(modulePath.c_str()), nullptr);
}

HRESULT comUnregisterTypeLibrary(const std::wstring& modulePath) {
  ComPtr<ITypeLib> library;
  HRESULT result = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.put());
  if (FAILED(result)) return result;
  TLIBATTR* attributes = nullptr;
  result = library->GetLibAttr(&attributes);
  if (FAILED(result)) return result;
  result = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                             attributes->lcid, attributes->syskind);
  // The library allocated the attributes and must free them, after their last use and also when
  // unregistering failed.
  library->ReleaseTLibAttr(attributes);
  return result;
}
