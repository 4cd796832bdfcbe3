// Checks what registering QVVm6.dll left in the registry, run by the
// registration test between regsvr32 and its /u:
//   registration_check registered     keys, ProgIDs, creation, type library
//   registration_check unregistered   everything gone but the CLSID key
// Prints one line per failed check and "N passed, M failed" last; exits 1 on a failure.
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

#include "qvvm6.h"
#include "tests/com/com_test_support.h"

namespace {

// Tally shared by the whole run. Only check() changes it, and main prints both counts and derives
// the exit code from failed, so checks skipped by an early return show up only as a lower total.
int passed = 0, failed = 0;

// A failed check is printed and counted but does not stop the run, so callers must test a pointer
// themselves before using it.
void check(bool condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what);
  }
}

// Reads a string value under HKCR; a null name means the key's default value. A missing key, a
// value that is not a string and text too long for the buffer all give "<missing>", which equals
// none of the expected texts.
std::wstring readText(const wchar_t* key, const wchar_t* name = nullptr) {
  wchar_t buffer[1024];
  // The size is in bytes, not characters, so it is sizeof and not 1024.
  DWORD size = sizeof(buffer);
  if (RegGetValueW(HKEY_CLASSES_ROOT, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return L"<missing>";
  return buffer;
}

// Any failure to open counts as absent, including a key that exists but may not be read.
bool keyExists(const wchar_t* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// The length test must come first, because the unsigned subtraction would wrap for a shorter text.
// "C:\x\QVVm6.dll" (14) against "\QVVm6.dll" (10) compares from position 4; "<missing>" (9) is
// refused at once.
bool endsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A creatable class as its registry script describes it.
struct RegisteredClass {
  const wchar_t* progId;
  const wchar_t* description;
  const wchar_t* key;  // under HKCR
  const wchar_t* threadingModel;
  const CLSID* clsid;
  const IID* iid;
};

// Both modes walk this table, so a class added here is checked after registration and again after
// removal. The ProgIDs stand without version; the checks append ".1".
const RegisteredClass kClasses[] = {
    {L"QVVm6.TitleManager", L"TitleManager Class", L"CLSID\\{422471CD-8D4E-454C-92F7-E5595DA0512D}", L"Apartment",
     &CLSID_TitleManager, &IID_IQVTitleManager},
    {L"QVVm6.Animation", L"Animation Class", L"CLSID\\{1392EF55-EAC3-42BD-BA3D-C110EB97D985}", L"Apartment",
     &CLSID_Animation, &IID_IQVAnimation},
    {L"QVVm6.CommandList", L"CommandList Class", L"CLSID\\{665EBD8F-B555-49DE-AB67-C0270EDA5A9A}", L"Both",
     &CLSID_CommandList, &IID_IQVCommandList},
};

bool typeLibraryRegistered() {
  ITypeLib* library = nullptr;
  // This loads the library and does not just look for its key, so an entry whose file cannot be
  // loaded also counts as not registered.
  if (FAILED(LoadRegTypeLib(LIBID_QVVM6Lib, 1, 0, 0x409, &library))) return false;
  library->Release();
  return true;
}

// Follows the links in both directions, from ProgID to class and from class to ProgID, and then
// creates the class through them.
void checkRegistered(const RegisteredClass& type) {
  const std::wstring versioned = std::wstring(type.progId) + L".1", key = type.key;
  check(readText(versioned.c_str()) == type.description, "ProgID description");
  check(readText((std::wstring(type.progId) + L"\\CurVer").c_str()) == versioned, "CurVer");
  check(readText(type.key) == type.description, "class description");
  // Only the end of the path is compared, since the folder depends on where the DLL was
  // registered.
  check(endsWith(readText((key + L"\\InprocServer32").c_str()), L"\\QVVm6.dll"), "InprocServer32 path");
  check(readText((key + L"\\InprocServer32").c_str(), L"ThreadingModel") == type.threadingModel, "ThreadingModel");
  check(keyExists((key + L"\\Programmable").c_str()), "Programmable");
  check(readText((key + L"\\TypeLib").c_str()) == L"{FC892D10-25EB-4F64-A057-D40B9030200D}", "TypeLib");
  check(readText((key + L"\\ProgID").c_str()) == versioned, "ProgID");
  check(readText((key + L"\\VersionIndependentProgID").c_str()) == type.progId, "version-independent");

  // The lookups' results are ignored: an id that stays GUID_NULL after a failure does not match
  // the class and fails the check.
  CLSID byVersioned = GUID_NULL, byIndependent = GUID_NULL;
  CLSIDFromProgID(versioned.c_str(), &byVersioned);
  CLSIDFromProgID(type.progId, &byIndependent);
  check(byVersioned == *type.clsid && byIndependent == *type.clsid, "both ProgIDs name the class");
  IUnknown* object = nullptr;
  // Asking for the class's own interface also proves that it is supported. An IUnknown pointer can
  // hold it because every COM interface begins with the IUnknown methods.
  check(SUCCEEDED(CoCreateInstance(*type.clsid, nullptr, CLSCTX_INPROC_SERVER, *type.iid,
                                   reinterpret_cast<void**>(&object))),
        "created by class id");
  if (object) object->Release();
}

// The module's DllCanUnloadNow while an object lives and after its release,
// and aggregation through the real class factory.
using CanUnload = HRESULT(WINAPI*)();

// The loaded module's DllCanUnloadNow; null before CoCreateInstance loaded it.
CanUnload moduleCanUnload() {
  // GetModuleHandleW neither loads the DLL nor adds a reference to it, so an object must have been
  // created first.
  HMODULE module = GetModuleHandleW(L"QVVm6.dll");
  FARPROC found = module ? GetProcAddress(module, "DllCanUnloadNow") : nullptr;
  return reinterpret_cast<CanUnload>(reinterpret_cast<void*>(found));
}

// The S_OK answers hold only if no other object of the module is alive, so earlier checks must
// have released theirs.
void checkLifetime() {
  IQVCommandList* list = nullptr;
  CoCreateInstance(CLSID_CommandList, nullptr, CLSCTX_INPROC_SERVER, IID_IQVCommandList,
                   reinterpret_cast<void**>(&list));
  CanUnload canUnload = moduleCanUnload();
  check(list && canUnload, "module loaded by CoCreateInstance");
  if (!list || !canUnload) return;
  check(canUnload() == S_FALSE, "DllCanUnloadNow S_FALSE while an object lives");
  list->Release();
  check(canUnload() == S_OK, "DllCanUnloadNow S_OK after the last release");

  OuterUnknown outer;
  IUnknown* refused = nullptr;
  // COM lets an outer object ask only for IUnknown at creation, because it needs the inner
  // object's own, non-delegating one.
  check(CoCreateInstance(CLSID_CommandList, &outer, CLSCTX_INPROC_SERVER, IID_IQVCommandList,
                         reinterpret_cast<void**>(&refused)) == CLASS_E_NOAGGREGATION,
        "aggregation asks for IUnknown");
  check(SUCCEEDED(CoCreateInstance(CLSID_CommandList, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&outer.inner))),
        "aggregated creation");
  if (!outer.inner) return;
  IQVCommandList* aggregated = nullptr;
  outer.QueryInterface(IID_IQVCommandList, reinterpret_cast<void**>(&aggregated));
  // One reference is the outer object's own, the second comes from the aggregated interface, whose
  // AddRef is passed on to the outer object.
  check(aggregated && outer.refs == 2, "the inner interface counts on the outer object");
  // This goes before the inner release, which ends the object that the pointer belongs to.
  if (aggregated) aggregated->Release();
  outer.inner->Release();
  check(canUnload() == S_OK, "DllCanUnloadNow S_OK after the aggregate is gone");
}

// A title manager holds the module with its client.
void checkTitleManagerLifetime() {
  IQVTitleManager* manager = nullptr;
  CoCreateInstance(CLSID_TitleManager, nullptr, CLSCTX_INPROC_SERVER, IID_IQVTitleManager,
                   reinterpret_cast<void**>(&manager));
  CanUnload canUnload = moduleCanUnload();
  check(manager && canUnload, "title manager created");
  if (!manager || !canUnload) return;
  IQVClient* client = nullptr;
  manager->getClient(&client);
  check(client != nullptr, "the manager's client");
  // The manager goes first, so that the client alone must keep the module in use.
  manager->Release();
  check(canUnload() == S_FALSE, "DllCanUnloadNow S_FALSE while the client lives");
  if (client) client->Release();
  check(canUnload() == S_OK, "DllCanUnloadNow S_OK after the manager and its client are gone");
}

void checkRegistered() {
  for (const RegisteredClass& type : kClasses) checkRegistered(type);
  checkLifetime();
  checkTitleManagerLifetime();
  IUnknown* client = nullptr;
  check(FAILED(CoCreateInstance(CLSID_client, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&client))),
        "the client coclass cannot be created");
  check(typeLibraryRegistered(), "type library registered");
}

void checkUnregistered() {
  for (const RegisteredClass& type : kClasses) {
    check(!keyExists(type.progId) && !keyExists((std::wstring(type.progId) + L".1").c_str()), "ProgIDs removed");
    check(!keyExists(type.key), "class key removed");
  }
  // All COM classes of the machine live below this key, so removing one module must leave it.
  check(keyExists(L"CLSID"), "CLSID key kept");
  check(!typeLibraryRegistered(), "type library unregistered");
}

}  // namespace

int main(int argc, char** argv) {
  // Without an argument the mode is empty and ends in the failing check, so the exit code is 1.
  std::string mode = argc > 1 ? argv[1] : "";
  // COM must be running before the first creation; the single-threaded apartment suits classes
  // registered as Apartment, which are then called without a proxy.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (mode == "registered")
    checkRegistered();
  else if (mode == "unregistered")
    checkUnregistered();
  else
    check(false, "mode: registered or unregistered");
  CoUninitialize();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
