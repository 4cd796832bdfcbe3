/*
 * Gives the reflected listener classes their descriptors and their default callbacks. A default
 * callback wraps its value in an attribute and lets callTarget() pass it on under the callback's
 * own name; a receiver that overrides the callback replaces this path. The error-log event is
 * already an object and goes through unwrapped.
 */
#include "client/connection/client_listeners.h"

#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_wstring.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "system/log/err_log_event.h"

namespace {

// A listener class's descriptor: superclass "NBXListener", modifiers 1.
NBXClass* listenerClass(const char* name) {
  NBXClassEx* type = NBXClassEx::createNamed(name, NBXModifiers::kClass);
  type->addSuperclass(NBXListener::staticClass());
  return type;
}

// The default callback: the argument wrapped, forwarded, and deleted again.
// Whatever the dispatch method returns is its own business.
template <class Attribute, class Value>
void forward(NBXListener& listener, const char* callback, const Value& value) {
  Attribute argument(value);
  // The argument is a local object, so a target may use the pointer only during the call and must
  // copy what it wants to keep.
  NBXObject* arguments[] = {&argument};
  listener.callTarget(callback, 1, arguments);
}

}  // namespace

// The class name serves as descriptor name and as suffix of the registration variable, so both
// follow a rename. The function-local static builds the descriptor once, on first use.
#define QV_LISTENER_CLASS(Class)                                    \
  const NBXClass* Class::getClass() const { return staticClass(); } \
  NBXClass* Class::staticClass() {                                  \
    static NBXClass* const descriptor = listenerClass(#Class);      \
    return descriptor;                                              \
  }                                                                 \
  static const NBXClassRegistration register##Class(&Class::staticClass);

// QVZoneStateListener is left out because it has no descriptor of its own.
QV_LISTENER_CLASS(QVConnectListener)
QV_LISTENER_CLASS(QVDisconnectListener)
QV_LISTENER_CLASS(QVErrLogListener)
QV_LISTENER_CLASS(QVCallbackCommandListener)
QV_LISTENER_CLASS(QVPickResultListener)
QV_LISTENER_CLASS(QVServerMessageListener)

void QVConnectListener::onServerConnect(int32_t head) {
  forward<NBXAttributeInt32>(*this, "onServerConnect", head);
}

void QVDisconnectListener::onServerDisconnect(int32_t head) {
  forward<NBXAttributeInt32>(*this, "onServerDisconnect", head);
}

void QVErrLogListener::onNewErrLog(NBXErrLogEvent& event) {
  // The target gets the caller's event itself, so changes it makes there are seen by whoever
  // handles the event next.
  NBXObject* arguments[] = {&event};
  callTarget("onNewErrLog", 1, arguments);
}

void QVCallbackCommandListener::onCommandCallback(int32_t id) {
  forward<NBXAttributeInt32>(*this, "onCommandCallback", id);
}

void QVPickResultListener::onPickResult(const NBXWString& result) {
  forward<NBXAttributeWString>(*this, "onPickResult", result);
}

void QVServerMessageListener::onMessage(const NBXWString& message) {
  forward<NBXAttributeWString>(*this, "onMessage", message);
}
