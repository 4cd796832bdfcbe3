// NBXSystemLibrary: loads a Windows library from the system folder only.
//
// A bare name would search the host program's folder first, so a DLL
// planted beside the host would run inside this process:
//
//   HMODULE psapi = NBXSystemLibrary::load("PSAPI.DLL");  // ...\system32\PSAPI.DLL
//   auto enumModules = NBXSystemLibrary::find<EnumModulesFunction>(psapi, "EnumProcessModules");
//
// Threads: any thread.
#ifndef SYSTEM_CRASH_SYSTEM_LIBRARY_H
#define SYSTEM_CRASH_SYSTEM_LIBRARY_H

struct HINSTANCE__;

class NBXSystemLibrary {
public:
  NBXSystemLibrary() = delete;

  // The loaded library (free it with FreeLibrary), or null when it cannot be
  // loaded from the system folder.
  static HINSTANCE__* load(const char* fileName);

  // The library's function of that name as a Function pointer, or null.
  template <typename Function>
  static Function find(HINSTANCE__* library, const char* name) {
    return reinterpret_cast<Function>(findProcedure(library, name));
  }

private:
  using Procedure = void (*)();
  static Procedure findProcedure(HINSTANCE__* library, const char* name);
};

#endif
