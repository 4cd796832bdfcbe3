// The module's own type library (resource TYPELIB 1 of the module file):
// type information for dispatch and class information, and its
// registration. The library is loaded once, without registering it, so a
// module works before and without regsvr32.
//
// Threads: any thread; the cache is locked.
#ifndef COM_FRAMEWORK_TYPE_LIBRARY_H
#define COM_FRAMEWORK_TYPE_LIBRARY_H

#include <windows.h>

#include <oaidl.h>

#include <string>

// The type information of guid (an interface or a class) from the module's
// library, with a reference for the caller; null when the library or the
// type is missing.
ITypeInfo* comGetTypeInfo(REFGUID guid);
// Drops the cached library and type information (module termination).
void comReleaseTypeInfos();

HRESULT comRegisterTypeLibrary(const std::wstring& modulePath);
HRESULT comUnregisterTypeLibrary(const std::wstring& modulePath);

#endif
