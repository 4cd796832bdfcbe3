#include "com/objects/title.h"

#include "client/connection/client.h"
#include "client/connection/client_operation.h"
#include "com/conversion/name_conversion.h"
#include "com/conversion/text_conversion.h"
#include "com/conversion/value_conversion.h"
#include "com/error.h"
#include "com/framework/own_object.h"
#include "com/framework/variant.h"
#include "com/objects/animation.h"
#include "com/objects/animation_options.h"
#include "com/objects/command_list.h"
#include "com/objects/title_manager.h"
#include "system/log/report.h"

#include <exception>
#include <optional>
#include <type_traits>

namespace {

// The object of class T a script passed as an argument, or null.
template <class T, class Interface>
T* ownObjectOf(const VARIANT& value, ComPtr<Interface>& held) {
  // Call this only after isObject has accepted the value; for another type the union would be read
  // as a pointer it does not hold. The object found stays valid as long as held keeps its
  // reference.
  IUnknown* object = value.vt == VT_UNKNOWN ? value.punkVal : value.pdispVal;
  return comFindOwn<T>(object, held);
}

bool isObject(const VARIANT& value) { return value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH; }

}  // namespace

template <class Body>
HRESULT CTitle::run(Body&& body) {
  // A send that meets a lost connection calls the disconnect handler, which
  // may drop the script's last reference; the title holds its manager, and
  // that the client.
  ComPtr<IQVTitle> alive(this);
  return comBoundary(IID_IQVTitle, [&]() -> HRESULT {
    // The handler may also connect again: the rest of this call keeps off
    // the new connection.
    std::optional<QVClientOperation> call;
    if (manager_) call.emplace(manager_->client());
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  });
}

void CTitle::finalRelease() {
  if (!manager_) return;
  // Unlisted first: a handler that the node's deletion runs must not be
  // handed this title any more.
  manager_->removeTitle(this);
  try {
    QVClientOperation release(manager_->client());
    destroyImpl(scene_.destroyTransactionName());
  } catch (const std::exception& failure) {
    NBXReportError() << "Releasing title " << scene_.titleName() << " failed: " << failure.what() << std::endl;
  }
  manager_ = nullptr;
  managerReference_ = ComPtr<IQVTitleManager>();
}

// Keeps the manager twice: the plain pointer gives access to CTitleManager's own methods, and the
// COM reference keeps the object alive behind it.
void CTitle::setManager(CTitleManager* manager) {
  manager_ = manager;
  managerReference_ = ComPtr<IQVTitleManager>(manager);
}

// Without a node the scene gets no client. This lets the zone be set before a manager exists,
// where client() would throw.
void CTitle::setZone(const NBXString& zone) { scene_.setZone(scene_.hasNode() ? &client() : nullptr, zone); }

QVClient& CTitle::client() {
  if (!manager_) throw NBXNullPointerException("CTitleManager");
  QVClient& client = manager_->client();
  // The channel is set on each request because the client belongs to the manager, not to this
  // title. Take the client through here at the start of an operation; a reference kept from
  // earlier may have been switched to another channel since.
  client.setChannel(scene_.channel());
  return client;
}

void CTitle::destroyImpl(const NBXString& transactionName) {
  // If this throws, zoneNotified_ stays set and a later destroy or the final release can still
  // switch the notification off. client() has also proved manager_ non-null for the call below.
  scene_.destroy(client(), transactionName);
  if (zoneNotified_) {
    // Cleared before the call, so that a failure in it cannot lead to a second switch-off for a
    // single switch-on.
    zoneNotified_ = false;
    manager_->enableZoneNotification(scene_.zone(), false);
  }
}

HRESULT CTitle::setTitleName(BSTR name) {
  return run([&] { scene_.setTitleName(bstrToName(name, NameKind::TITLE)); });
}

HRESULT CTitle::destroy() {
  return run([&] { destroyImpl(scene_.destroyTransactionName()); });
}

HRESULT CTitle::begin() {
  return run([&] { scene_.begin(client()); });
}

HRESULT CTitle::end() {
  return run([&] { scene_.end(client()); });
}

HRESULT CTitle::loadScene(BSTR sceneName, BSTR newAddress) {
  return run([&] {
    QVClient& c = client();
    NBXString parent, name;
    scene_.splitNewAddress(c, bstrToName(newAddress, NameKind::NODE_ADDRESS), parent, name);
    c.loadScene(bstrToString(sceneName), parent, name, scene_.nodeName());
  });
}

HRESULT CTitle::createNode(BSTR nodeType, BSTR newAddress) {
  return run([&] {
    QVClient& c = client();
    NBXString parent, name;
    scene_.splitNewAddress(c, bstrToName(newAddress, NameKind::NODE_ADDRESS), parent, name);
    c.createNode(bstrToString(nodeType), name, parent);
  });
}

HRESULT CTitle::createEffect(BSTR effectType, BSTR newAddress) {
  return run([&] {
    QVClient& c = client();
    NBXString parent, name;
    scene_.splitNewAddress(c, bstrToName(newAddress, NameKind::NODE_ADDRESS), parent, name);
    c.createEffect(NBXWString(bstrToString(effectType)), name, parent);
  });
}

HRESULT CTitle::copyNode(BSTR srcAddress, BSTR newAddress) {
  return run([&] {
    NBXString source = bstrToName(srcAddress, NameKind::NODE_ADDRESS);
    QVClient& c = client();
    NBXString parent, name;
    scene_.splitNewAddress(c, bstrToName(newAddress, NameKind::NODE_ADDRESS), parent, name);
    c.copyNode(scene_.nodeAddress(c, source), name, parent);
  });
}

HRESULT CTitle::deleteNode(BSTR nodeName) {
  return run([&] {
    QVClient& c = client();
    c.deleteNode(scene_.nodeAddress(c, bstrToName(nodeName, NameKind::NODE_ADDRESS)));
  });
}

HRESULT CTitle::deleteEffect(BSTR effectName) {
  return run([&] {
    QVClient& c = client();
    c.deleteEffect(scene_.nodeAddress(c, bstrToName(effectName, NameKind::NODE_ADDRESS)));
  });
}

HRESULT CTitle::preload(BSTR nodeName) {
  return run([&] {
    QVClient& c = client();
    c.preload(scene_.nodeAddress(c, bstrToName(nodeName, NameKind::NODE_ADDRESS)));
  });
}

HRESULT CTitle::set(BSTR address, BSTR attrName, VARIANT value) {
  return run([&] {
    QVClient& c = client();
    NBXString target = scene_.nodeAddress(c, bstrToName(address, NameKind::NODE_ADDRESS));
    NBXString name = bstrToString(attrName);
    c.setAttribute(target, name, variantToAttribute(value));
  });
}

HRESULT CTitle::animate(VARIANT animNameOrObject, BSTR address, VARIANT options) {
  return run([&]() -> HRESULT {
    QVClient& c = client();
    NBXString target = scene_.nodeAddress(c, bstrToName(address, NameKind::NODE_ADDRESS));
    QVActivateAnimationOptions startOptions;
    ComVariant optionsValue;
    comCheck(optionsValue.copyDereferenced(options), "VariantCopyInd");
    if (isObject(optionsValue.get())) {
      ComPtr<IQVAnimationOptions> held;
      CAnimationOptions* own = ownObjectOf<CAnimationOptions>(optionsValue.get(), held);
      if (!own) return E_NOINTERFACE;
      startOptions = own->options();
    }
    ComVariant first;
    comCheck(first.copyDereferenced(animNameOrObject), "VariantCopyInd");
    if (first.get().vt == VT_BSTR) {
      c.activateAnimation(bstrToString(first.get().bstrVal), target, startOptions);
    } else if (isObject(first.get())) {
      ComPtr<IQVAnimation> held;
      CAnimation* animation = ownObjectOf<CAnimation>(first.get(), held);
      if (!animation) return E_NOINTERFACE;
      c.activateAnimationObj(animation->animation(), target, startOptions);
    }
    return S_OK;
  });
}

HRESULT CTitle::stopAnimation(BSTR animName, BSTR address) {
  return run([&] {
    QVClient& c = client();
    NBXString target = scene_.nodeAddress(c, bstrToName(address, NameKind::NODE_ADDRESS));
    c.stopAnimation(bstrToString(animName), target, QVTime());
  });
}

HRESULT CTitle::callSceneAction(BSTR actionName) {
  return run([&] {
    QVClient& c = client();
    c.activateAction(bstrToString(actionName), scene_.zone(), false, scene_.nodeName());
  });
}

HRESULT CTitle::transactionBegin(VARIANT transactionName) {
  return run([&] {
    NBXString name = scene_.transactionName(optionalName(transactionName, NameKind::TRANSACTION));
    client().transactionBegin(name, false);
  });
}

HRESULT CTitle::transactionEnd() {
  return run([&] { client().transactionEnd(); });
}

HRESULT CTitle::transactionRoll(VARIANT transactionName) {
  return run([&] {
    NBXString name = scene_.transactionName(optionalName(transactionName, NameKind::TRANSACTION));
    client().transactionRoll(name);
  });
}

HRESULT CTitle::commandCallback(long* id) {
  if (!id) return E_POINTER;
  *id = 0;
  return run([&] { *id = client().commandCallback(); });
}

HRESULT CTitle::getZone(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  // The BSTR passes to the caller, who frees it as usual for a COM out parameter.
  return run([&] { *name = stringToBstr(scene_.zone()); });
}

HRESULT CTitle::setProject(BSTR name) {
  return run([&]() -> HRESULT {
    if (!scene_.setProject(NBXWString(name ? static_cast<const wchar_t*>(name) : L""))) return S_FALSE;
    scene_.applyForeignProject(client());
    return S_OK;
  });
}

HRESULT CTitle::setDestroyTransactionName(BSTR name) {
  return run([&] { scene_.setDestroyTransactionName(bstrToName(name, NameKind::TRANSACTION)); });
}

HRESULT CTitle::previewSchedule(int previewID) {
  return run([&] { client().preview(previewID); });
}

HRESULT CTitle::previewScheduleBegin(int previewID) {
  return run([&] { client().previewScheduleBegin(previewID); });
}

HRESULT CTitle::previewScheduleEnd(int previewID) {
  return run([&] { client().previewScheduleEnd(previewID); });
}

HRESULT CTitle::destroyInTransaction(VARIANT transactionName) {
  return run([&] {
    destroyImpl(scene_.transactionName(optionalName(transactionName, NameKind::TRANSACTION)));
  });
}

HRESULT CTitle::renameNode(BSTR nodeAddress, BSTR newNodeName) {
  return run([&] {
    NBXString newName = bstrToString(newNodeName);
    client().renameTarget(bstrToName(nodeAddress, NameKind::NODE_ADDRESS), newName);
  });
}

HRESULT CTitle::enableZoneNotification() {
  return run([&] {
    if (zoneNotified_) return;
    if (!manager_) throw NBXNullPointerException("CTitleManager");
    zoneNotified_ = true;  // first: a handler that the send runs may ask again
    manager_->enableZoneNotification(scene_.zone(), true);
  });
}

HRESULT CTitle::execute(IQVCommandList* cmdList, VARIANT nodePrefix) {
  return run([&] {
    ComPtr<IQVCommandList> held;
    CCommandList* list = comFindOwn<CCommandList>(cmdList, held);
    if (!list) throw NBXNullPointerException("CCommandList");
    if (!manager_) throw NBXNullPointerException("CTitleManager");
    NBXString prefix = optionalName(nodePrefix, NameKind::NODE_ADDRESS);
    QVClient& c = manager_->client();
    std::unique_ptr<QVChannelAction> action = scene_.executeAction(*list, prefix);
    c.sendAction(*action);
  });
}
