// QVROARequestHandler: the serving side of remote object access. It reads
// one request, finds the object it names through resolve, answers it by
// reflection (declared attributes, methods by name) and writes the reply:
//
//   class Served : public QVROARequestHandler {
//     NBXObject* resolve(const NBXString& name) override {
//       return name == "::Preview" ? &preview : nullptr;
//     }
//   };
//   NBXBuffer reply = served.handleRequest(request);
//
// Kinds: SET_ATTR and SET_ATTR_ASYNC set a declared attribute (VOID),
// GET_ATTR gets one (VALUE), INVOKE calls a method by name with the
// remaining arguments (VALUE with the result, or VOID), ENUM_PROPS lists the
// declared attributes, superclasses first, then the own methods (PROPS, as
// name and class name texts), GET_MULTI_ATTR gets each (object, attribute)
// pair (VALUE), FEATURES answers the mask 3 (VALUE); any other kind is a bad
// request. A failure becomes a reply of kind EXCEPTION holding its text; an
// asynchronous request gets no reply (an empty buffer) and its failure goes
// to the error log ("ROA async set: ...").
//
// It stands apart from the client on purpose: the client reads replies and
// never contains a handler, so no packet a server sends can make the client
// call its own methods by name.
//
// Threads: the caller's; reflection's get and set lock the target object.
#ifndef CLIENT_ROA_ROA_REQUEST_HANDLER_H
#define CLIENT_ROA_ROA_REQUEST_HANDLER_H

#include "base/buffer.h"
#include "base/string.h"

class NBXObject;
class QVROAReply;
class QVROARequest;

// What names a served object.
class QVROAResolvable {
public:
  virtual ~QVROAResolvable() = default;
  // Null when nothing has the name; the object stays its owner's.
  virtual NBXObject* resolve(const NBXString& name) = 0;
};

class QVROARequestHandler : public QVROAResolvable {
public:
  // Serves nothing.
  NBXObject* resolve(const NBXString&) override { return nullptr; }
  NBXBuffer handleRequest(const NBXBuffer& request);

private:
  void serve(const QVROARequest& request, NBXObject* object, QVROAReply& reply);
};

#endif
