// The registrar: runs a registry script (a resource of type "REGISTRY") to
// register or unregister a class. The script language is the small one our
// scripts use:
//
//   HKCR
//   {
//     QVVm6.Animation.1 = s 'Animation Class'
//     {
//       CLSID = s '{1392EF55-...}'
//     }
//     NoRemove CLSID
//     {
//       ForceRemove {1392EF55-...} = s 'Animation Class'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// A key has an optional default text value (= s '...'), named text values
// (val Name = s '...') and subkeys. Registering writes every key and value;
// a ForceRemove key is deleted first, whole. Unregistering deletes every
// key, whole, except NoRemove keys, which are only walked into. %MODULE% in
// a value is the module's path; quotes inside a quoted text are doubled.
// Only HKCR (HKEY_CLASSES_ROOT) is a root.
#ifndef COM_FRAMEWORK_REGISTRAR_H
#define COM_FRAMEWORK_REGISTRAR_H

#include <windows.h>

#include <string>

// Runs the script text; register or unregister by the flag.
HRESULT comRunRegistryText(const std::wstring& script, const std::wstring& modulePath, bool install);
// Runs the REGISTRY resource resourceId of module.
HRESULT comRunRegistryScript(HINSTANCE module, UINT resourceId, const std::wstring& modulePath,
                             bool install);

#endif
