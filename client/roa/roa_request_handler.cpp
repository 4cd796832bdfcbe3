/*
 * Answers one encoded request against local objects: handleRequest decodes it, resolves the
 * target's name, lets serve do the work by reflection, and encodes the reply. The helpers report a
 * missing object, member or argument by throwing. handleRequest alone catches NBXException and
 * turns it into an EXCEPTION reply, or into a log line when the request is asynchronous.
 */
#include "client/roa/roa_request_handler.h"

#include "client/roa/log_safe_text.h"
#include "client/roa/roa_exception.h"
#include "client/roa/roa_message.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class.h"
#include "object/reflection/declared_attribute.h"
#include "object/reflection/method.h"
#include "object/reflection/reflection_exception.h"
#include "system/log/report.h"

#include <ostream>
#include <vector>

namespace {

// Hands the object back so that the check can stand inside an expression, for the request's own
// target as well as for each pair of GET_MULTI_ATTR.
NBXObject* require(NBXObject* object, const NBXString& name) {
  if (!object) throw QVROAEntityNotFound("object", name);
  return object;
}

// An argument of any class is taken by its text form; only a null one is refused, with what saying
// which was missing.
NBXString textOf(const NBXPtr<NBXObject>& argument, const char* what) {
  if (!argument) throw NBXNullPointerException(what);
  return argument->toString();
}

NBXDeclaredAttribute* declared(NBXObject* object, const NBXString& name) {
  NBXDeclaredAttribute* attribute = object->getClass()->getDeclaredAttribute(name);
  if (!attribute) throw QVROAEntityNotFound("Attribute", name);
  return attribute;
}

NBXPtr<NBXObject> text(const NBXString& value) {
  return NBXPtr<NBXObject>(new NBXAttributeString(value));
}

// Each attribute and each method adds exactly two values, so the reader can take them in pairs:
// two attributes and one method make six values.
void addProperties(NBXObject* object, QVROAReply& reply) {
  std::vector<NBXDeclaredAttribute*> attributes;
  const NBXClass* type = object->getClass();
  type->getDeclaredAttributes(attributes, true);
  for (NBXDeclaredAttribute* attribute : attributes) {
    reply.addValue(text(attribute->getName()));
    // An attribute without a type still sends an empty text; leaving it out would shift every
    // later pair by one.
    reply.addValue(text(attribute->getType() ? attribute->getType()->getName() : NBXString()));
  }
  for (int i = 0; i < type->getMethodCount(); ++i) {
    const NBXMethod* method = type->getMethod(i);
    reply.addValue(text(method->getName()));
    reply.addValue(text(method->getClass()->getName()));
  }
}

// The caller must have checked that there is at least one argument, as front() needs it. The first
// is the method's name and the others go to the method: three arguments call it with a count of 2.
// The raw pointers in rest lean on the request's handles, which outlive the call.
NBXPtr<NBXObject> invoke(NBXObject* object, const QVROAObjects& arguments) {
  const NBXString name = textOf(arguments.front(), "method");
  std::vector<NBXObject*> rest;
  for (size_t i = 1; i < arguments.size(); ++i) rest.push_back(arguments[i].get());
  const int count = static_cast<int>(rest.size());
  NBXMethod* method = object->getClass()->findMethod(name, count, nullptr);
  if (!method) throw QVROAEntityNotFound("Method", name);
  NBXObject* result = method->invoke(object, count, rest.data());
  // A returned attribute is the caller's; any other object stays its owner's.
  return NBXPtr<NBXObject>(result, dynamic_cast<NBXAttribute*>(result) != nullptr);
}

}  // namespace

NBXBuffer QVROARequestHandler::handleRequest(const NBXBuffer& payload) {
  // Declared outside the try so that the handler below can ask for the kind. When read throws, the
  // request still has its default kind kNull, which is below 256, so a payload that cannot be
  // decoded is answered with EXCEPTION.
  QVROARequest request;
  QVROAReply reply;
  try {
    request = QVROARequest::read(payload);
    // A null object is no failure yet: GET_MULTI_ATTR and FEATURES work without one, and the other
    // kinds served refuse it through require.
    NBXObject* object = request.getObject().isEmpty() ? nullptr : resolve(request.getObject());
    serve(request, object, reply);
  } catch (const NBXException& e) {
    if (!QVROAKind::isSynchronous(request.getKind())) {
      NBXReportError() << "ROA async set: " << qvLogSafeText(e.what()) << std::endl;
      return NBXBuffer();
    }
    // A fresh reply drops whatever values serve had gathered before it failed.
    reply = QVROAReply(QVROAReplyKind::kException);
    reply.addValue(text(e.what()));
  }
  if (!QVROAKind::isSynchronous(request.getKind())) return NBXBuffer();
  return reply.write();
}

void QVROARequestHandler::serve(const QVROARequest& request, NBXObject* object,
                                QVROAReply& reply) {
  const QVROAObjects& arguments = request.getArguments();
  switch (request.getKind()) {
    case QVROAKind::kSetAttr:
    case QVROAKind::kSetAttrAsync: {
      require(object, request.getObject());
      if (arguments.size() != 2) throw NBXInvalidArgumentCountException();
      if (!arguments[1]) throw NBXNullPointerException("value");
      declared(object, textOf(arguments[0], "attribute"))->set(object, arguments[1]);
      reply = QVROAReply(QVROAReplyKind::kVoid);
      return;
    }
    case QVROAKind::kGetAttr: {
      require(object, request.getObject());
      if (arguments.size() != 1) throw NBXInvalidArgumentCountException();
      reply = QVROAReply(QVROAReplyKind::kValue);
      reply.addValue(declared(object, textOf(arguments[0], "attribute"))->get(object));
      return;
    }
    case QVROAKind::kInvoke: {
      require(object, request.getObject());
      if (arguments.empty()) throw NBXInvalidArgumentCountException();
      const NBXPtr<NBXObject> result = invoke(object, arguments);
      // A null result is told apart by the kind alone: VOID, with no value added.
      reply = QVROAReply(result ? QVROAReplyKind::kValue : QVROAReplyKind::kVoid);
      if (result) reply.addValue(result);
      return;
    }
    case QVROAKind::kEnumProps:
      reply = QVROAReply(QVROAReplyKind::kProps);
      addProperties(require(object, request.getObject()), reply);
      return;
    case QVROAKind::kGetMultiAttr: {
      if (arguments.size() % 2 != 0) throw NBXInvalidArgumentCountException();
      reply = QVROAReply(QVROAReplyKind::kValue);
      // Values carry no names, so their order must stay that of the pairs: four arguments give two
      // values, the first for arguments 0 and 1. One failing pair fails the whole request. No
      // arguments at all give a VALUE reply without values.
      for (size_t i = 0; i < arguments.size(); i += 2) {
        const NBXString name = textOf(arguments[i], "object");
        NBXObject* pairObject = require(resolve(name), name);
        reply.addValue(
            declared(pairObject, textOf(arguments[i + 1], "attribute"))->get(pairObject));
      }
      return;
    }
    case QVROAKind::kFeatures:
      if (arguments.size() != 1) throw NBXInvalidArgumentCountException();
      reply = QVROAReply(QVROAReplyKind::kValue);
      // Both feature bits, 1 and 2, are offered whatever mask the argument holds.
      reply.addValue(NBXPtr<NBXObject>(new NBXAttributeInt32(3)));
      return;
    default:
      // NULL, WATCH_ATTR and NULL_ASYNC end here too; the last, being asynchronous, is only
      // logged.
      throw QVROABadRequest();
  }
}
