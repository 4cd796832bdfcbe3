/*
 * Turns each remote operation into a request, hands it to send, and makes a value, a property list
 * or an exception of the reply. The operations go through execute, which raises the server's
 * failures by way of checkedReply; negotiateFeatures calls send itself, because its failures must
 * not reach the operation that asked. The cache is made by fetchGet once the server offers
 * multi-get, and while it exists every get goes through it.
 */
#include "client/roa/roa_manager.h"

#include "client/connection/packet.h"
#include "client/roa/log_safe_text.h"
#include "client/roa/roa_exception.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class.h"
#include "system/log/report.h"

#include <ostream>

namespace {

// The name is already the first argument on return, so a set adds its value afterwards, as the
// second.
QVROARequest attributeRequest(const NBXString& object, int32_t kind, const NBXString& attribute) {
  QVROARequest request(object, kind);
  request.addText(attribute);
  return request;
}

NBXPtr<NBXAttribute> asAttribute(const NBXPtr<NBXObject>& value) {
  return NBXPtr<NBXAttribute>::dynamicCast(value);
}

// The reply of a synchronous request; one of kind EXCEPTION raises
// QVROARemoteException.
QVROAReply checkedReply(const NBXBuffer& bytes) {
  QVROAReply reply = QVROAReply::read(bytes);
  if (reply.getKind() != QVROAReplyKind::kException) return reply;
  const QVROAObjects& values = reply.getValues();
  if (values.empty()) throw QVROARemoteException("? bad reply ?");
  if (!values.front()) throw QVROARemoteException("? null reply ?");
  throw QVROARemoteException(values.front()->toString());
}

// The first value of a VALUE reply, or null.
NBXPtr<NBXObject> firstValue(const QVROAReply& reply) {
  if (reply.getKind() != QVROAReplyKind::kValue || reply.getValues().empty())
    return NBXPtr<NBXObject>();
  return reply.getValues().front();
}

}  // namespace

QVROAManager::QVROAManager() = default;
QVROAManager::~QVROAManager() = default;

void QVROAManager::send(NBXBuffer&, const NBXBuffer&, bool) {}

void QVROAManager::execute(const QVROARequest& request, QVROAReply& reply) {
  const bool synchronous = QVROAKind::isSynchronous(request.getKind());
  NBXBuffer replyBytes;
  send(replyBytes, request.write(), synchronous);
  // reply is assigned only here: when checkedReply throws, the caller's object keeps its old
  // content.
  if (synchronous) reply = checkedReply(replyBytes);
}

void QVROAManager::remoteSetAttr(const NBXString& object, const NBXString& attribute,
                                 NBXPtr<NBXAttribute> value) {
  QVROARequest request = attributeRequest(object, QVROAKind::kSetAttr, attribute);
  request.addArgument(value);
  QVROAReply reply;
  execute(request, reply);
}

void QVROAManager::remoteSetAttrAsync(const NBXString& object, const NBXString& attribute,
                                      NBXPtr<NBXAttribute> value) {
  if (!hasFeature(kAsyncSetFeature)) {
    remoteSetAttr(object, attribute, value);
    return;
  }
  QVROARequest request = attributeRequest(object, QVROAKind::kSetAttrAsync, attribute);
  request.addArgument(value);
  QVROAReply none;
  execute(request, none);
}

NBXPtr<NBXAttribute> QVROAManager::remoteGetAttr(const NBXString& object,
                                                 const NBXString& attribute) {
  // Tests the cache, not the feature, so a get never triggers the feature question; until a
  // fetchGet has made the cache it travels as a plain GET_ATTR.
  if (cache_) return prefetchedGet(object, attribute);
  QVROAReply reply;
  execute(attributeRequest(object, QVROAKind::kGetAttr, attribute), reply);
  return asAttribute(firstValue(reply));
}

// With height and width of one object marked, a get of width asks for both, in byte order, and
// stores both; width is returned and goes idle, height stays arrived. A get of height then finds
// nothing wanted and sends nothing, while a second get of width marks it again and asks the
// server.
NBXPtr<NBXAttribute> QVROAManager::prefetchedGet(const NBXString& object,
                                                 const NBXString& attribute) {
  QVROAAttributeCache::Entry& own = cache_->entry(object, attribute);
  if (own.state == QVROAAttributeCache::kIdle || own.state == QVROAAttributeCache::kArrivedEmpty)
    own.state = QVROAAttributeCache::kWanted;

  QVROARequest request(NBXString(), QVROAKind::kGetMultiAttr);
  std::vector<QVROAAttributeCache::Entry*> asked;
  cache_->forEachWanted([&](const NBXString& name, const NBXString& attributeName,
                            QVROAAttributeCache::Entry& entry) {
    request.addText(name);
    request.addText(attributeName);
    asked.push_back(&entry);
  });
  if (!asked.empty()) {
    QVROAReply reply;
    // If this throws, no state has changed yet: the asked entries stay wanted and go out again
    // with the next get.
    execute(request, reply);
    const bool values = reply.getKind() == QVROAReplyKind::kValue;
    for (size_t i = 0; i < asked.size(); ++i) {
      NBXPtr<NBXAttribute> value;
      // Values belong to entries by position. With three asked and two values returned, the third
      // entry gets null and becomes arrived empty instead of staying wanted.
      if (values && i < reply.getValues().size()) value = asAttribute(reply.getValues()[i]);
      asked[i]->value = value;
      asked[i]->state =
          value ? QVROAAttributeCache::kArrived : QVROAAttributeCache::kArrivedEmpty;
    }
  }
  if (own.state != QVROAAttributeCache::kArrived) return NBXPtr<NBXAttribute>();
  own.state = QVROAAttributeCache::kIdle;
  NBXPtr<NBXAttribute> value = own.value;
  own.value = NBXPtr<NBXAttribute>();
  return value;
}

NBXPtr<NBXObject> QVROAManager::remoteInvoke(const NBXString& object, const NBXString& method,
                                             int32_t count, const NBXPtr<NBXObject>* arguments) {
  QVROARequest request(object, QVROAKind::kInvoke);
  request.addText(method);
  for (int32_t i = 0; i < count; ++i) request.addArgument(arguments[i]);
  QVROAReply reply;
  execute(request, reply);
  // The kind is not looked at: the first value of any reply that is not an EXCEPTION counts as the
  // result.
  if (reply.getValues().empty()) return NBXPtr<NBXObject>();
  return reply.getValues().front();
}

void QVROAManager::remoteEnumProps(const NBXString& object, QVROAProperties& properties) {
  QVROAReply reply;
  execute(QVROARequest(object, QVROAKind::kEnumProps), reply);
  const QVROAObjects& values = reply.getValues();
  // The even count keeps values[i + 1] in range: four values are two properties, five are refused
  // before anything is appended. A null found later throws with the earlier pairs already in
  // properties.
  if (values.size() % 2 != 0) throw QVROABadReply("properties without their class");
  for (size_t i = 0; i < values.size(); i += 2) {
    if (!values[i] || !values[i + 1]) throw QVROABadReply("a null property");
    const NBXString className = values[i + 1]->toString();
    if (NBXClass* type = NBXClass::forName(className)) {
      properties.emplace_back(values[i]->toString(), type);
    } else {
      NBXReportWarning() << "Remote class " << qvLogSafeText(className)
                         << " not found in local eoe!" << std::endl;
    }
  }
}

void QVROAManager::fetchGet(const NBXString& object, const NBXString& attribute) {
  if (!cache_ && hasFeature(kMultiGetFeature)) cache_.reset(new QVROAAttributeCache);
  if (!cache_) return;
  // This also overwrites an arrived state, so a value fetched but not yet returned is asked for
  // again.
  cache_->entry(object, attribute).state = QVROAAttributeCache::kWanted;
}

bool QVROAManager::hasFeature(uint32_t mask) {
  if (!featuresKnown_) negotiateFeatures();
  // features_ stays 0 while the question is open, so a failed negotiation reads as no feature.
  return (features_ & mask) != 0;
}

void QVROAManager::forgetServer() {
  cache_.reset();
  features_ = 0;
  featuresKnown_ = false;
}

void QVROAManager::negotiateFeatures() {
  QVROARequest request(NBXString(), QVROAKind::kFeatures);
  request.addArgument(
      NBXPtr<NBXObject>(new NBXAttributeInt32(static_cast<int32_t>(kWantedFeatures))));
  NBXBuffer replyBytes;
  const uint32_t link = linkNumber();
  try {
    send(replyBytes, request.write(), true);
  } catch (const QVRequestRefusedException&) {
    return;  // nothing was read: the connection goes on, the question waits
  } catch (const NBXException&) {
    abandonConnection(link);  // the stream broke mid-exchange and cannot be read on
    return;
  }
  QVROAReply reply;
  try {
    // QVROARemoteException is itself an NBXException, so its handler must come first; otherwise a
    // server's refusal would leave the question open and be asked for again at each test.
    reply = checkedReply(replyBytes);
  } catch (const QVROARemoteException&) {
    featuresKnown_ = true;  // a server that does not know the question offers nothing
    return;
  } catch (const NBXException&) {
    return;  // the reply's frame was whole, so the stream is still in step
  }
  // A value that is not an attribute offers nothing, like an undefined one.
  const NBXPtr<NBXAttribute> mask = asAttribute(firstValue(reply));
  // Bits not wanted are dropped: an answer of 6 leaves 2, multi-get alone. Without a mask
  // features_ stays 0, yet the question counts as answered.
  if (mask) features_ = static_cast<uint32_t>(mask->getIntOrZero()) & kWantedFeatures;
  featuresKnown_ = true;
}
