#include "com/objects/title_manager.h"

#include "base/file_version.h"
#include "client/connection/client.h"
#include "client/connection/client_operation.h"
#include "com/conversion/name_conversion.h"
#include "com/conversion/text_conversion.h"
#include "com/error.h"
#include "com/framework/module.h"
#include "com/framework/object.h"
#include "com/objects/animation.h"
#include "com/objects/animation_options.h"
#include "com/objects/client.h"
#include "com/objects/command_list.h"
#include "com/objects/title.h"
#include "system/log/err_log.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace {

std::mutex moduleLogLock;
// Lives until the process ends.
NBXErrLog* moduleLog = nullptr;

// The process's error-log module "Valmora6", made by the first manager; a
// failed attempt leaves it to the next manager.
void ensureModuleLog() {
  std::lock_guard<std::mutex> guard(moduleLogLock);
  if (!moduleLog) moduleLog = new NBXErrLog("Valmora6", true);
}

// A new object of class T as Interface, S_FALSE and null when it cannot be made.
template <class T, class Interface>
HRESULT createObject(Interface** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return comBoundary(CLSID_TitleManager, [&]() -> HRESULT {
    ComPtr<ComObject<T>> object;
    if (FAILED(ComObject<T>::create(object))) return S_FALSE;
    // QueryInterface adds the caller's reference; the local pointer drops its own on return, so
    // the object lives on through the caller's alone.
    return object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(out));
  });
}

}  // namespace

CTitleManager::CTitleManager() : ComProvideClassInfo(CLSID_TitleManager, DIID_IQVCmdEvents) {}

// Defined here because the header only forward-declares CClient and ComObject, and releasing
// client_ needs the complete types.
CTitleManager::~CTitleManager() = default;

HRESULT CTitleManager::finalConstruct() {
  return comBoundary(CLSID_TitleManager, [&] {
    HRESULT status = ComObject<CClient>::create(client_);
    if (FAILED(status)) return status;
    client_->connection().addCommandCallbackListener(this);
    ensureModuleLog();
    window_ = std::make_unique<CThreadSocketWindow>();
    return S_OK;
  });
}

void CTitleManager::finalRelease() {
  // The listener goes first: the connection holds a plain pointer to this manager, and a script
  // that kept the client from getClient can keep that connection alive after the manager is gone.
  if (client_) client_->connection().removeCommandCallbackListener(this);
  clearCommandCallbackHandlers();
  client_ = ComPtr<ComObject<CClient>>();
  window_.reset();
}

QVClient& CTitleManager::client() {
  if (!client_) throw NBXNullPointerException("QVClient");
  return client_->connection();
}

void CTitleManager::removeTitle(CTitle* title) {
  titles_.erase(std::remove(titles_.begin(), titles_.end(), title), titles_.end());
}

void CTitleManager::enableZoneNotification(const NBXString& zone, bool on) {
  // This call goes to the CClient object and not to its connection, so client() cannot make the
  // null check for it.
  if (!client_) throw NBXNullPointerException("QVClient");
  client_->enableZoneNotification(zone, on);
}

void CTitleManager::onCommandCallback(int32_t id) {
  ComPtr<IQVTitleManager> alive(this);  // a handler may drop the script's last reference
  VARIANT argument;
  argument.vt = VT_INT;
  argument.intVal = id;
  // Script handlers run before the connection-point sinks, and both get the same id.
  handlers_.call(&argument, 1);
  Fire_onCommand(id);
}

HRESULT CTitleManager::createTitleImpl(const NBXString& zone, int32_t channel, IQVTitle** title) {
  *title = nullptr;
  // The connect dispatches what arrives first; a handler may drop the script's last reference.
  ComPtr<IQVTitleManager> alive(this);
  QVClient& c = client();
  QVClientOperation call(c);
  const NBXString titleZone = zone.isEmpty() ? NBXString("default") : zone;
  // Taken before the connect: a title that a handler makes meanwhile stays.
  std::vector<ComPtr<IQVTitle>> replaced = titlesOfZone(titleZone, channel);
  if (!c.isOpen()) c.connect();
  destroyTitles(replaced);
  ComPtr<ComObject<CTitle>> created;
  HRESULT status = ComObject<CTitle>::create(created);
  if (status == E_OUTOFMEMORY) throw std::bad_alloc();  // answered with its record
  if (FAILED(status)) return status;
  created->setChannel(channel);
  created->setManager(this);
  created->setZone(titleZone);
  // Room first (growing as push_back would): once the caller has the title, nothing may fail.
  if (titles_.size() == titles_.capacity()) titles_.reserve(2 * titles_.size() + 1);
  status = created->QueryInterface(IID_IQVTitle, reinterpret_cast<void**>(title));
  if (SUCCEEDED(status)) titles_.push_back(created.get());
  return status;
}

std::vector<ComPtr<IQVTitle>> CTitleManager::titlesOfZone(const NBXString& zone, int32_t channel) const {
  std::vector<ComPtr<IQVTitle>> found;
  for (CTitle* title : titles_) {
    if (title->getZoneName() == zone && title->getChannel() == channel) found.emplace_back(title);
  }
  return found;
}

void CTitleManager::destroyTitles(const std::vector<ComPtr<IQVTitle>>& replaced) {
  for (const ComPtr<IQVTitle>& title : replaced) {
    auto* own = static_cast<CTitle*>(title.get());
    removeTitle(own);
    own->destroy();
  }
}

template <class Match>
HRESULT CTitleManager::findTitle(Match&& match, IQVTitle** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CTitle* found = nullptr;
  for (CTitle* title : titles_) {
    // There is no early exit: titles are appended as they are made, so the newest match wins. If
    // zone "Lower" has a title on channel 0 and a later one on channel 2, the second is returned.
    // No match is S_OK with a null title, not an error.
    if (match(*title)) found = title;
  }
  return found ? static_cast<IQVTitle*>(found)->QueryInterface(IID_IQVTitle, reinterpret_cast<void**>(out)) : S_OK;
}

HRESULT CTitleManager::setProject(BSTR name) {
  ComPtr<IQVTitleManager> alive(this);  // a send may call a handler that drops it
  return comBoundary(CLSID_TitleManager, [&] {
    project_ = NBXWString(name ? static_cast<const wchar_t*>(name) : L"");
    QVClient& c = client();
    QVClientOperation call(c);
    // Every channel's first: a handler that a send runs may connect again,
    // and the new connection then gets them all.
    for (int32_t channel : channels_) c.storeProject(channel, project_);
    for (int32_t channel : channels_) {
      c.setChannel(channel);
      c.setProject(project_);
    }
    return S_OK;
  });
}

HRESULT CTitleManager::createTitle(VARIANT zoneName, IQVTitle** title) {
  if (!title) return E_POINTER;
  *title = nullptr;
  return comBoundary(CLSID_TitleManager,
                     [&] { return createTitleImpl(optionalName(zoneName, NameKind::ZONE), 0, title); });
}

HRESULT CTitleManager::createTitleInChannel(BSTR zoneName, int channelID, IQVTitle** title) {
  if (!title) return E_POINTER;
  *title = nullptr;
  ComPtr<IQVTitleManager> alive(this);  // a send may call a handler that drops it
  return comBoundary(CLSID_TitleManager, [&] {
    NBXString zone = bstrToName(zoneName, NameKind::ZONE);
    QVClient& c = client();
    QVClientOperation call(c);
    if (channels_.count(channelID) == 0) {
      channels_.insert(channelID);  // first: a handler that the send runs may ask for the channel too
      c.setChannel(channelID);
      c.setProject(project_);
    }
    return createTitleImpl(zone, channelID, title);
  });
}

HRESULT CTitleManager::getClient(IQVClient** client) {
  if (!client) return E_POINTER;
  *client = nullptr;
  // Without a client the script gets null and S_OK, whereas client() throws.
  if (client_) client_->QueryInterface(IID_IQVClient, reinterpret_cast<void**>(client));
  return S_OK;
}

HRESULT CTitleManager::addCommandCallbackListener(IDispatch* handler) {
  return comBoundary(CLSID_TitleManager, [&] {
    handlers_.add(handler);
    return S_OK;
  });
}

HRESULT CTitleManager::put_onCommandCallback(IDispatch* handler) {
  return comBoundary(CLSID_TitleManager, [&] {
    handlers_.replace(handler);
    return S_OK;
  });
}

HRESULT CTitleManager::createAnimation(IQVAnimation** anim) { return createObject<CAnimation>(anim); }

HRESULT CTitleManager::createAnimationOptions(IQVAnimationOptions** opts) {
  return createObject<CAnimationOptions>(opts);
}

HRESULT CTitleManager::createCommandList(IQVCommandList** list) { return createObject<CCommandList>(list); }

HRESULT CTitleManager::findTitleByZone(BSTR zoneName, IQVTitle** title) {
  return comBoundary(CLSID_TitleManager, [&] {
    NBXString zone = bstrToName(zoneName, NameKind::ZONE);
    return findTitle([&](const CTitle& candidate) { return candidate.getZoneName() == zone; }, title);
  });
}

HRESULT CTitleManager::findTitleByName(BSTR titleName, IQVTitle** title) {
  return comBoundary(CLSID_TitleManager, [&] {
    NBXString name = bstrToName(titleName, NameKind::TITLE);
    return findTitle(
        [&](const CTitle& candidate) { return candidate.isLive() && candidate.getTitleName() == name; }, title);
  });
}

HRESULT CTitleManager::getValmoraVersion(BSTR* version) {
  if (!version) return E_POINTER;
  *version = nullptr;
  return comBoundary(CLSID_TitleManager, [&] {
    NBXFileVersion module(ComModule::instance().getInstance());
    *version = stringToBstr(module.toString() + " x64");
    return S_OK;
  });
}
