/*
 * Loads by absolute path, so the loader's search order does not choose which copy of the named
 * file is opened.
 */
#include "system/crash/system_library.h"

#include <windows.h>

#include <cstdio>

HMODULE NBXSystemLibrary::load(const char* fileName) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, sizeof folder);
  // A folder buffer that is too small yields the required size, not zero, so both results must be
  // refused.
  if (length == 0 || length >= sizeof folder) return nullptr;
  char path[MAX_PATH];
  const int pathLength = std::snprintf(path, sizeof path, "%s\\%s", folder, fileName);
  if (pathLength < 0 || pathLength >= static_cast<int>(sizeof path)) return nullptr;
  return LoadLibraryA(path);
}

NBXSystemLibrary::Procedure NBXSystemLibrary::findProcedure(HMODULE library, const char* name) {
  return reinterpret_cast<Procedure>(GetProcAddress(library, name));
}
