// The bindings of the six listener classes: each gets a factory (a listener
// without dispatch method or target) and its one callback method
// (modifiers 512, no result). Invoking the callback by name reaches exactly
// that listener, as the client's fire operation would, without the fire's
// trace line or error handling: a failure of the callback reaches the
// caller. A listener made by the factory forwards to its target, and has
// none; a subclass that overrides the callback runs its override.
#include "bindings/binding.h"
#include "client/connection/client_listeners.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_wstring.h"
#include "object/reflection/class_registration.h"
#include "system/log/err_log_event.h"

namespace {

constexpr auto onCommandCallback = [](QVCallbackCommandListener& l, int32_t id) {
  l.onCommandCallback(id);
};
constexpr auto onServerConnect = [](QVConnectListener& l, int32_t head) {
  l.onServerConnect(head);
};
constexpr auto onServerDisconnect = [](QVDisconnectListener& l, int32_t head) {
  l.onServerDisconnect(head);
};
constexpr auto onNewErrLog = [](QVErrLogListener& l, NBXErrLogEvent& event) {
  l.onNewErrLog(event);
};
constexpr auto onPickResult = [](QVPickResultListener& l, const NBXWString& text) {
  l.onPickResult(text);
};
constexpr auto onMessage = [](QVServerMessageListener& l, const NBXWString& text) {
  l.onMessage(text);
};

// The descriptor of Listener with its factory and its callback.
template <class Listener, const auto& Callback, class Argument>
NBXClass* bindListener(const char* callback) {
  using Bind = NBXBinding<Listener>;
  NBXClassEx& type = nbxBindingOf(Listener::staticClass());
  type.addConstructor(Bind::constructor());
  type.addMethod(
      Bind::template method<Callback, NBXNoResult, Argument>(callback, NBXModifiers::kCallback));
  return &type;
}

using Int32 = NBXValue<NBXAttributeInt32>;
using WideText = NBXValue<NBXAttributeWString>;

NBXClass* bindCallbackListener() {
  static NBXClass* const descriptor =
      bindListener<QVCallbackCommandListener, onCommandCallback, Int32>("onCommandCallback");
  return descriptor;
}

NBXClass* bindConnectListener() {
  static NBXClass* const descriptor =
      bindListener<QVConnectListener, onServerConnect, Int32>("onServerConnect");
  return descriptor;
}

NBXClass* bindDisconnectListener() {
  static NBXClass* const descriptor =
      bindListener<QVDisconnectListener, onServerDisconnect, Int32>("onServerDisconnect");
  return descriptor;
}

NBXClass* bindErrLogListener() {
  static NBXClass* const descriptor =
      bindListener<QVErrLogListener, onNewErrLog, NBXReference<NBXErrLogEvent>>("onNewErrLog");
  return descriptor;
}

NBXClass* bindPickResultListener() {
  static NBXClass* const descriptor =
      bindListener<QVPickResultListener, onPickResult, WideText>("onPickResult");
  return descriptor;
}

NBXClass* bindServerMessageListener() {
  static NBXClass* const descriptor =
      bindListener<QVServerMessageListener, onMessage, WideText>("onMessage");
  return descriptor;
}

}  // namespace

static const NBXClassRegistration registerCallbackListener(&bindCallbackListener);
static const NBXClassRegistration registerConnectListener(&bindConnectListener);
static const NBXClassRegistration registerDisconnectListener(&bindDisconnectListener);
static const NBXClassRegistration registerErrLogListener(&bindErrLogListener);
static const NBXClassRegistration registerPickResultListener(&bindPickResultListener);
static const NBXClassRegistration registerServerMessageListener(&bindServerMessageListener);
