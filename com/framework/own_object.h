// Telling the module's own objects from foreign ones. A class answers a
// private interface id of its own (never registered, so no proxy can answer
// it) with one of its interfaces; module code that needs the C++ object
// behind an interface pointer asks for that id instead of trusting a cast:
//
//   class CAnimation : ... {
//     using Interfaces = ComInterfaces<IQVAnimation, ..., ComSelf<CAnimation, IQVAnimation>>;
//     static const IID& selfId();
//   };
//   ComPtr<IQVAnimation> held;
//   if (CAnimation* animation = comFindOwn<CAnimation>(unknown, held)) ...
#ifndef COM_FRAMEWORK_OWN_OBJECT_H
#define COM_FRAMEWORK_OWN_OBJECT_H

#include "com/framework/com_ptr.h"
#include "com/framework/object_root.h"

template <class T, class Interface>
struct ComSelf {};

template <class T, class Interface>
struct ComInterfaceEntry<ComSelf<T, Interface>> {
  static const IID& iid() { return T::selfId(); }
  template <class Object>
  static IUnknown* cast(Object* object) {
    return reinterpret_cast<IUnknown*>(static_cast<Interface*>(object));
  }
};

// The object of class T behind unknown, kept alive by held; null for any
// object that is not one (a null pointer, a foreign object, a proxy).
template <class T, class Interface>
T* comFindOwn(IUnknown* unknown, ComPtr<Interface>& held) {
  held = ComPtr<Interface>();
  if (!unknown || FAILED(unknown->QueryInterface(T::selfId(), reinterpret_cast<void**>(held.put()))))
    return nullptr;
  return static_cast<T*>(held.get());
}

#endif
