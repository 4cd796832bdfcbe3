// QVROAManagerInterface: what callers ask of the objects that live on the
// graphics server, by object and attribute or method name: set an
// attribute (waiting for the server, or not when the server allows it),
// get one, invoke a method, list the properties, and mark attributes to be
// fetched together at the next get.
//
//   NBXPtr<NBXAttribute> camera(new NBXAttributeString("A"));
//   client.remoteSetAttr("::CameraManager", "camera", camera);
//   NBXPtr<NBXAttribute> width = client.remoteGetAttr("::Preview", "width");
//
// Values are shared handles: a value passed in stays its caller's when the
// handle does not own it; a value returned is the caller's.
//
// Threads: the caller's thread; see the implementation (QVROAManager).
#ifndef CLIENT_ROA_ROA_MANAGER_INTERFACE_H
#define CLIENT_ROA_ROA_MANAGER_INTERFACE_H

#include "base/ptr.h"
#include "base/string.h"
#include "object/attribute/attribute.h"

#include <cstdint>
#include <utility>
#include <vector>

class NBXClass;

// A property's name and its class on this side.
using QVROAProperties = std::vector<std::pair<NBXString, NBXClass*>>;

class QVROAManagerInterface {
public:
  virtual ~QVROAManagerInterface() = default;

  virtual void remoteSetAttr(const NBXString& object, const NBXString& attribute,
                             NBXPtr<NBXAttribute> value) = 0;
  virtual void remoteSetAttrAsync(const NBXString& object, const NBXString& attribute,
                                  NBXPtr<NBXAttribute> value) = 0;
  // Null when the server gives no attribute.
  virtual NBXPtr<NBXAttribute> remoteGetAttr(const NBXString& object,
                                             const NBXString& attribute) = 0;
  // arguments: count handles; null when the server gives no result.
  virtual NBXPtr<NBXObject> remoteInvoke(const NBXString& object, const NBXString& method,
                                         int32_t count, const NBXPtr<NBXObject>* arguments) = 0;
  // Appends to properties.
  virtual void remoteEnumProps(const NBXString& object, QVROAProperties& properties) = 0;
  virtual void fetchGet(const NBXString& object, const NBXString& attribute) = 0;
};

#endif
