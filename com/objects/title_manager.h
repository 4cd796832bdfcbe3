// CTitleManager: the object a script creates first (coclass TitleManager,
// "QVVm6.TitleManager.1"). It owns the script's one server connection (a
// CClient), hands out titles in zones and channels, makes animations,
// animation options and command lists, sends the project of every channel
// it knows, and delivers the server's command-callback ids to script
// handlers (VT_INT) and then to connection-point sinks (onCommand, VT_I4).
//
//   Set tm = CreateObject("QVVm6.TitleManager")
//   tm.getClient.setServerAddress "render1:6260"
//   Set t = tm.createTitle("Lower")      ' connects on first use
//   Set tm.onCommandCallback = handler
//
// Titles: a new title of a zone and channel destroys the manager's earlier
// titles of the same zone and channel, those listed when the call began (a
// title that a handler makes meanwhile stays). Each title holds a
// reference on the manager; the manager's list holds none, and a title
// leaves it as its last release begins.
//
// The first manager of the process sets up the error-log module
// "Valmora6" (once, also when managers are made on several threads at
// once; a failed set-up is tried again by the next manager). Each manager
// holds a use of its thread's socket notification window.
//
// A zone or title name the ANSI code page empties is refused
// (com/conversion/name_conversion.h): it never becomes the "default" zone.
//
// Failures raise an error record with the TitleManager class as source.
// Threads: apartment threaded; the callback delivery runs on the thread
// that services the client's socket, which is the manager's.
#ifndef COM_OBJECTS_TITLE_MANAGER_H
#define COM_OBJECTS_TITLE_MANAGER_H

#include "base/string.h"
#include "base/wstring.h"
#include "client/connection/client_listeners.h"
#include "com/framework/dispatch.h"
#include "com/framework/object_root.h"
#include "com/framework/provide_class_info.h"
#include "com/framework/support_error_info.h"
#include "com/objects/cmd_events_proxy.h"
#include "com/objects/script_handlers.h"
#include "com/objects/thread_socket_window.h"

#include "qvvm6.h"

#include <memory>
#include <set>
#include <vector>

class CClient;
class CTitle;
class QVClient;
template <class T>
class ComObject;

class CTitleManager : public ComObjectRoot<ComSingleThreaded>,
                      public ComSupportErrorInfo<IQVTitleManager>,
                      public ComDispatch<IQVTitleManager>,
                      public QVCallbackCommandListener,
                      public CProxyIQVCmdEvents,
                      public ComProvideClassInfo {
public:
  using Interfaces =
      ComInterfaces<IQVTitleManager, ComVia<IDispatch, IQVTitleManager>, ISupportErrorInfo,
                    IConnectionPointContainer, IProvideClassInfo, IProvideClassInfo2>;

  CTitleManager();
  ~CTitleManager() override;
  HRESULT finalConstruct();
  void finalRelease();

  // The owned client's connection; NBXNullPointerException "QVClient" when
  // there is none.
  QVClient& client();
  // Removes every entry of title; called by the title's last release.
  void removeTitle(CTitle* title);
  void enableZoneNotification(const NBXString& zone, bool on);
  // The command-callback listener part.
  void onCommandCallback(int32_t id) override;

  HRESULT STDMETHODCALLTYPE setProject(BSTR name) override;
  HRESULT STDMETHODCALLTYPE createTitle(VARIANT zoneName, IQVTitle** title) override;
  HRESULT STDMETHODCALLTYPE getClient(IQVClient** client) override;
  HRESULT STDMETHODCALLTYPE addCommandCallbackListener(IDispatch* handler) override;
  HRESULT STDMETHODCALLTYPE put_onCommandCallback(IDispatch* handler) override;
  HRESULT STDMETHODCALLTYPE createAnimation(IQVAnimation** anim) override;
  HRESULT STDMETHODCALLTYPE createAnimationOptions(IQVAnimationOptions** opts) override;
  HRESULT STDMETHODCALLTYPE findTitleByZone(BSTR zoneName, IQVTitle** title) override;
  HRESULT STDMETHODCALLTYPE findTitleByName(BSTR titleName, IQVTitle** title) override;
  HRESULT STDMETHODCALLTYPE createTitleInChannel(BSTR zoneName, int channelID, IQVTitle** title) override;
  HRESULT STDMETHODCALLTYPE getValmoraVersion(BSTR* version) override;
  HRESULT STDMETHODCALLTYPE createCommandList(IQVCommandList** list) override;

protected:
  // The common body of createTitle and createTitleInChannel.
  virtual HRESULT createTitleImpl(const NBXString& zone, int32_t channel, IQVTitle** title);

private:
  // The listed titles of the zone and channel, held.
  std::vector<ComPtr<IQVTitle>> titlesOfZone(const NBXString& zone, int32_t channel) const;
  // Unlists and destroys each.
  void destroyTitles(const std::vector<ComPtr<IQVTitle>>& replaced);
  void clearCommandCallbackHandlers() { handlers_.clear(); }
  // The last listed title that matches, as IQVTitle into out (null for none).
  template <class Match>
  HRESULT findTitle(Match&& match, IQVTitle** out);

  CScriptHandlers handlers_;
  ComPtr<ComObject<CClient>> client_;
  std::vector<CTitle*> titles_;
  NBXWString project_;
  std::set<int32_t> channels_{0};
  std::unique_ptr<CThreadSocketWindow> window_;
};

#endif
