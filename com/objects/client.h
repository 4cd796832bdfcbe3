// CClient: the script's view of its title manager's one server connection
// (interface IQVClient, coclass client; made by the title manager only). It
// embeds the TCP client and exposes connection, zone-state, camera,
// preview, pick, scene-writing and remote-object calls, and turns the
// client's events into calls of script handlers and connection-point
// events.
//
//   Set c = tm.getClient
//   c.setServerAddress "127.0.0.1:6260"
//   Set c.onMessageListener = handler     ' handler(text)
//   c.connect
//
// Events (on the thread that services the socket): a server disconnect and
// a pick result go to the handlers, then to the sinks; a server message to
// the sinks, then to the one message handler; a zone change to the sinks
// only, once per zone the titles asked for, however many titles asked.
// Each delivery walks snapshots of the handlers. A handler may drop the
// script's last references: the object then stays until the socket
// notification or the method that dispatched the event is over, so that
// the connection's listener walk and packet dispatch never run on in freed
// memory.
//
// The object holds a use of its thread's socket notification window, so a
// client a script keeps after its manager is gone is still serviced.
//
// Failures raise an error record with the client class as source; a zone
// name the ANSI code page empties is refused (com/conversion/name_conversion.h).
// Threads: apartment threaded.
//
// Members in other files: client_remote.cpp (the remote-object calls).
#ifndef COM_OBJECTS_CLIENT_H
#define COM_OBJECTS_CLIENT_H

#include "base/string.h"
#include "client/connection/client_listeners.h"
#include "client/connection/client_operation.h"
#include "client/connection/client_tcp.h"
#include "com/error.h"
#include "com/framework/dispatch.h"
#include "com/framework/object.h"
#include "com/framework/object_root.h"
#include "com/framework/provide_class_info.h"
#include "com/framework/support_error_info.h"
#include "com/objects/async_processor.h"
#include "com/objects/cmd_events_proxy.h"
#include "com/objects/script_handlers.h"
#include "com/objects/thread_socket_window.h"

#include "qvvm6.h"

#include <map>
#include <memory>
#include <string>

class CClient : public ComObjectRoot<ComSingleThreaded>,
                public ComSupportErrorInfo<IQVClient>,
                public ComDispatch<IQVClient>,
                public QVDisconnectListener,
                public QVPickResultListener,
                public QVServerMessageListener,
                public CProxyIQVCmdEvents,
                public ComProvideClassInfo {
public:
  using Interfaces = ComInterfaces<IQVClient, ComVia<IDispatch, IQVClient>, ISupportErrorInfo,
                                   IConnectionPointContainer, IProvideClassInfo, IProvideClassInfo2>;

  CClient();
  ~CClient() override;
  HRESULT finalConstruct();
  void finalRelease();

  // The embedded connection.
  QVClientTcp& connection() { return client_; }
  // Counted per zone: the first on registers for the zone's changes, the
  // last off unregisters.
  void enableZoneNotification(const NBXString& zone, bool on);
  virtual void addDisconnectHandler(IDispatch* handler);
  virtual void addPickResultHandler(IDispatch* handler);

  // The client's listener callbacks.
  void onServerDisconnect(int32_t head) override;
  void onPickResult(const NBXWString& result) override;
  void onMessage(const NBXWString& message) override;

  HRESULT STDMETHODCALLTYPE setServerAddress(BSTR hostname) override;
  HRESULT STDMETHODCALLTYPE connect() override;
  HRESULT STDMETHODCALLTYPE disconnect() override;
  HRESULT STDMETHODCALLTYPE setZoneState(BSTR zoneName, long state) override;
  HRESULT STDMETHODCALLTYPE getZoneState(BSTR zoneName, long* state) override;
  HRESULT STDMETHODCALLTYPE getServerVersion(BSTR* version) override;
  HRESULT STDMETHODCALLTYPE switchCamera(BSTR cameraName) override;
  HRESULT STDMETHODCALLTYPE previewGenerateID(int* previewID) override;
  HRESULT STDMETHODCALLTYPE previewSchedule(int previewID) override;
  HRESULT STDMETHODCALLTYPE previewGetStillImageFile(int previewID, BSTR fileName) override;
  HRESULT STDMETHODCALLTYPE writeRenderPicture() override;
  HRESULT STDMETHODCALLTYPE put_onDisconnectListener(IDispatch* handler) override;
  HRESULT STDMETHODCALLTYPE previewGetSequenceImageFiles(int previewID, BSTR fileName,
                                                         int* numberOfImages) override;
  HRESULT STDMETHODCALLTYPE put_onPickResultListener(IDispatch* handler) override;
  HRESULT STDMETHODCALLTYPE sendPickRequest(float x, float y) override;
  HRESULT STDMETHODCALLTYPE getServerAddress(BSTR* hostname) override;
  HRESULT STDMETHODCALLTYPE sendPickRequestTag(BSTR tagName) override;
  HRESULT STDMETHODCALLTYPE writeScene() override;
  HRESULT STDMETHODCALLTYPE put_onMessageListener(IDispatch* handler) override;
  HRESULT STDMETHODCALLTYPE roaSet(BSTR object, BSTR field, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE roaGet(BSTR object, BSTR field, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE roaCall(BSTR object, BSTR funcName, SAFEARRAY* args, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE setPassword(BSTR password) override;
  HRESULT STDMETHODCALLTYPE createAsyncProcessor(IQVAsyncProcessor** proc) override;

private:
  // The embedded TCP client, which keeps its object alive for each socket
  // notification (a packet read and dispatched, the server's close).
  class Connection : public QVClientTcp {
  public:
    explicit Connection(IQVClient& owner) : owner_(owner) {}
    void readAndDispatch() override;
    void onServerDisconnected() override;

  private:
    IQVClient& owner_;
  };

  // The changes of one zone, for the zone's entry of each table.
  class ZoneListener : public QVZoneStateListener {
  public:
    ZoneListener(CClient& owner, const NBXString& zone) : owner_(owner), zone_(zone) {}
    void onZoneStateChange(const QVZonesState& states) override;

  private:
    CClient& owner_;
    NBXString zone_;
  };
  struct ZoneInterest {
    std::unique_ptr<ZoneListener> listener;
    int uses = 0;
  };

  // Runs body inside the boundary: failures become error records. The
  // object stays alive until body is done (a reply wait dispatches events).
  template <class Body>
  HRESULT run(Body&& body) {
    ComPtr<IQVClient> alive(this);
    return comBoundary(CLSID_client, [&]() -> HRESULT {
      QVClientOperation call(client_);  // keeps off a connection a handler made meanwhile
      body();
      return S_OK;
    });
  }
  void zoneChanged(const NBXString& zone, bool on);
  void registerPickResultListener();

  Connection client_;
  CScriptHandlers disconnectHandlers_;
  CScriptHandlers pickResultHandlers_;
  bool pickResultListenerRegistered_ = false;
  CScriptHandlers messageHandler_;  // at most one
  std::map<std::string, ZoneInterest> zones_;
  // Made by the first createAsyncProcessor that the connection accepted.
  ComPtr<ComObject<CAsyncProcessor>> processor_;
  std::unique_ptr<CThreadSocketWindow> window_;
};

#endif
