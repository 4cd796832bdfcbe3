/*
 * Script calls go down to the embedded TCP client, apart from createAsyncProcessor through run,
 * which holds the object and turns failures into error records. Events come back up through
 * Connection and the listener callbacks, which pass them to script handlers and connection-point
 * sinks. The client is given bare pointers to this object, its zone listeners and the processor's
 * handler, so finalRelease has to withdraw them before their targets go.
 */
#include "com/objects/client.h"

#include "client/zones_state.h"
#include "com/conversion/name_conversion.h"
#include "com/conversion/text_conversion.h"
#include "com/error.h"
#include "com/framework/variant.h"
#include "system/log/report.h"

#include <exception>
#include <new>

CClient::CClient() : ComProvideClassInfo(CLSID_client, DIID_IQVCmdEvents), client_(*this) {}

CClient::~CClient() = default;

HRESULT CClient::finalConstruct() {
  return comBoundary(CLSID_client, [&] {
    // Made before any listener is added, so a failure here leaves nothing registered.
    window_ = std::make_unique<CThreadSocketWindow>();
    client_.addDisconnectListener(this);
    client_.addPickResultListener(this);
    pickResultListenerRegistered_ = true;
    client_.addServerMessageListener(this);
    return S_OK;
  });
}

// Closes first, while listeners and handlers are still in place. Each step has its own try block,
// so a close that throws does not skip detaching the processor's handler or the removals below.
void CClient::finalRelease() {
  try {
    client_.close();
  } catch (const std::exception&) {
    // Going away: nothing is left to tell.
  }
  try {
    client_.setAsyncRegistry(nullptr);
  } catch (const std::exception& failure) {
    NBXReportError() << "Client going away: " << failure.what() << std::endl;
  }
  client_.removeDisconnectListener(this);
  client_.removeServerMessageListener(this);
  disconnectHandlers_.clear();
  if (pickResultListenerRegistered_) {
    client_.removePickResultListener(this);
    pickResultHandlers_.clear();
  }
  messageHandler_.clear();
  // Let go only after setAsyncRegistry(nullptr), because the client was given a plain pointer into
  // the processor.
  processor_ = ComPtr<ComObject<CAsyncProcessor>>();
  for (auto& zone : zones_) client_.removeZoneNotifyListener(zone.first.c_str(), zone.second.listener.get());
  zones_.clear();
}

// The hold goes last: the object, and this connection with it, may go
// then, and nothing is touched afterwards.
void CClient::Connection::readAndDispatch() {
  ComPtr<IQVClient> alive(&owner_);
  QVClientTcp::readAndDispatch();
}

void CClient::Connection::onServerDisconnected() {
  ComPtr<IQVClient> alive(&owner_);
  QVClientTcp::onServerDisconnected();
}

void CClient::enableZoneNotification(const NBXString& zone, bool on) {
  ZoneInterest& interest = zones_[zone.c_str()];
  if (on) {
    // Counted first: a handler that the interest's send runs may ask again.
    if (interest.uses++ > 0) return;
    interest.listener = std::make_unique<ZoneListener>(*this, zone);
    client_.addZoneNotifyListener(zone, interest.listener.get());
    return;
  }
  // With two titles asking for a zone, uses is 2: the first off makes it 1 and returns, the second
  // makes it 0 and unregisters. An off without a matching on changes no count.
  if (interest.uses == 0 || --interest.uses > 0) return;
  // The listener is moved out first because erase destroys the entry, while the client still needs
  // the pointer to unregister it. interest dangles after the erase.
  std::unique_ptr<ZoneListener> listener = std::move(interest.listener);
  zones_.erase(zone.c_str());
  client_.removeZoneNotifyListener(zone, listener.get());
}

void CClient::addDisconnectHandler(IDispatch* handler) { disconnectHandlers_.add(handler); }

void CClient::addPickResultHandler(IDispatch* handler) {
  pickResultHandlers_.add(handler);
  registerPickResultListener();
}

void CClient::registerPickResultListener() {
  if (pickResultListenerRegistered_) return;
  client_.addPickResultListener(this);
  pickResultListenerRegistered_ = true;
}

void CClient::onServerDisconnect(int32_t) {
  ComPtr<IQVClient> alive(this);  // a handler may drop the script's last reference
  disconnectHandlers_.call(nullptr, 0);
  Fire_onDisconnect();
}

void CClient::onPickResult(const NBXWString& result) {
  ComPtr<IQVClient> alive(this);
  ComBstr text(wstringToBstr(result));
  VARIANT argument;
  argument.vt = VT_BSTR;
  // Borrowed from text, which frees it; clearing argument as well would free the string twice.
  argument.bstrVal = text.get();
  pickResultHandlers_.call(&argument, 1);
  Fire_onPickResult(text.get());
}

void CClient::onMessage(const NBXWString& message) {
  ComPtr<IQVClient> alive(this);
  ComBstr text(wstringToBstr(message));
  Fire_onMessage(text.get());
  // Tested after the sinks have run, so a handler that a sink sets or removes already counts for
  // this message.
  if (messageHandler_.empty()) return;
  VARIANT argument;
  argument.vt = VT_BSTR;
  argument.bstrVal = text.get();
  if (messageHandler_.call(&argument, 1) != S_OK) NBXReportWarning() << "onMessageListener failed" << std::endl;
}

void CClient::ZoneListener::onZoneStateChange(const QVZonesState& states) {
  if (states.has(zone_)) owner_.zoneChanged(zone_, states.get(zone_));
}

void CClient::zoneChanged(const NBXString& zone, bool on) {
  ComPtr<IQVClient> alive(this);
  // zone refers to a field of the listener, and a sink may turn the zone off, which destroys that
  // listener. The name is therefore copied before the event, and zone is not read afterwards.
  ComBstr name(stringToBstr(zone));
  Fire_onZoneChange(name.get(), on);
}

HRESULT CClient::setServerAddress(BSTR hostname) {
  return run([&] { client_.setServerAddress(bstrToString(hostname)); });
}

HRESULT CClient::connect() {
  return run([&] { client_.connect(); });
}

HRESULT CClient::disconnect() {
  return run([&] { client_.close(); });
}

HRESULT CClient::setZoneState(BSTR zoneName, long state) {
  // Any nonzero state means on, so VBScript's True (-1) works too, although getZoneState answers
  // 1.
  return run([&] { client_.setZoneState1(bstrToName(zoneName, NameKind::ZONE), state != 0); });
}

HRESULT CClient::getZoneState(BSTR zoneName, long* state) {
  if (!state) return E_POINTER;
  *state = 0;
  return run([&] { *state = client_.getZoneState1(bstrToName(zoneName, NameKind::ZONE)) ? 1 : 0; });
}

HRESULT CClient::getServerVersion(BSTR* version) {
  if (!version) return E_POINTER;
  *version = nullptr;
  // The result is already null here, so a failed call leaves the caller no stray pointer to free.
  return run([&] { *version = stringToBstr(client_.getServerVersion()); });
}

HRESULT CClient::previewSchedule(int previewID) {
  return run([&] { client_.preview(previewID); });
}

HRESULT CClient::put_onDisconnectListener(IDispatch* handler) {
  return run([&] { disconnectHandlers_.replace(handler); });
}

// Replaced in one step: the release of the old handler runs script code,
// which may set the property again.
HRESULT CClient::put_onPickResultListener(IDispatch* handler) {
  return run([&] {
    pickResultHandlers_.replace(handler);
    if (handler) registerPickResultListener();
  });
}

HRESULT CClient::put_onMessageListener(IDispatch* handler) {
  return run([&] { messageHandler_.replace(handler); });
}

HRESULT CClient::getServerAddress(BSTR* hostname) {
  if (!hostname) return E_POINTER;
  *hostname = nullptr;
  return run([&] { *hostname = stringToBstr(client_.getServerAddress()); });
}

HRESULT CClient::setPassword(BSTR password) {
  return run([&] { client_.setPassword(bstrToString(password)); });
}

HRESULT CClient::createAsyncProcessor(IQVAsyncProcessor** proc) {
  if (!proc) return E_POINTER;
  *proc = nullptr;
  return comBoundary(CLSID_client, [&] {
    if (!processor_) {
      ComPtr<ComObject<CAsyncProcessor>> created;
      HRESULT status = ComObject<CAsyncProcessor>::create(created);
      if (status == E_OUTOFMEMORY) throw std::bad_alloc();  // answered with its record
      if (FAILED(status)) return status;
      // Refused while connected: the processor is dropped, and a later call tries again.
      client_.setAsyncRegistry(&created->handler());
      // Stored only once the client has accepted the handler. Later calls return this same
      // processor, and the client's own reference keeps the handler alive after the script drops
      // its pointer.
      processor_ = created;
    }
    return processor_->QueryInterface(IID_IQVAsyncProcessor, reinterpret_cast<void**>(proc));
  });
}
