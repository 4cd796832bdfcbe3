// CTitle: one piece of on-air graphics a script drives (interface IQVTitle,
// made by the title manager only): a group node of its own in the graphics
// server's scene, bound to a zone and a channel. Every address a script
// passes is relative to that node, which is made the first time something
// needs it and deleted again by destroy or by the title's last release.
//
//   Set t = tm.createTitle("Lower")
//   t.set "text", "String", "Hello"     ' _Vm6_Title_<n>/text
//   t.transactionBegin Empty            ' named after the zone
//   t.execute list, "sub"
//
// Names the ANSI code page empties (a title or transaction name, a part
// of an address or of execute's node prefix) are refused before anything
// is sent (com/conversion/name_conversion.h).
//
// The scene logic is CTitleScene's; this class converts the arguments,
// selects the title's channel on the manager's client and reports failures
// (an error record with IQVTitle as source, E_FAIL). The last release
// destroys the node; a failure there is logged, never raised.
//
// Threads: apartment threaded, like its manager.
#ifndef COM_OBJECTS_TITLE_H
#define COM_OBJECTS_TITLE_H

#include "com/framework/dispatch.h"
#include "com/framework/object_root.h"
#include "com/framework/support_error_info.h"
#include "com/objects/title_scene.h"

#include "qvvm6.h"

class CTitleManager;
class QVClient;

class CTitle : public ComObjectRoot<ComSingleThreaded>,
               public ComSupportErrorInfo<IQVTitle>,
               public ComDispatch<IQVTitle> {
public:
  using Interfaces = ComInterfaces<IQVTitle, ComVia<IDispatch, IQVTitle>, ISupportErrorInfo>;

  CTitle() : scene_("default", 0) {}
  void finalRelease();

  void setChannel(int32_t channel) { scene_.setChannel(channel); }
  int32_t getChannel() const { return scene_.channel(); }
  // Takes a reference on the manager.
  void setManager(CTitleManager* manager);
  void setZone(const NBXString& zone);
  NBXString getZoneName() const { return scene_.zone(); }
  NBXString getTitleName() const { return scene_.titleName(); }
  bool isLive() const { return scene_.isLive(); }

  HRESULT STDMETHODCALLTYPE setTitleName(BSTR name) override;
  HRESULT STDMETHODCALLTYPE destroy() override;
  HRESULT STDMETHODCALLTYPE begin() override;
  HRESULT STDMETHODCALLTYPE end() override;
  HRESULT STDMETHODCALLTYPE loadScene(BSTR sceneName, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE createNode(BSTR nodeType, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE createEffect(BSTR effectType, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE copyNode(BSTR srcAddress, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE deleteNode(BSTR nodeName) override;
  HRESULT STDMETHODCALLTYPE deleteEffect(BSTR effectName) override;
  HRESULT STDMETHODCALLTYPE set(BSTR address, BSTR attrName, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE animate(VARIANT animNameOrObject, BSTR address, VARIANT options) override;
  HRESULT STDMETHODCALLTYPE stopAnimation(BSTR animName, BSTR address) override;
  HRESULT STDMETHODCALLTYPE callSceneAction(BSTR actionName) override;
  HRESULT STDMETHODCALLTYPE transactionBegin(VARIANT transactionName) override;
  HRESULT STDMETHODCALLTYPE transactionEnd() override;
  HRESULT STDMETHODCALLTYPE transactionRoll(VARIANT transactionName) override;
  HRESULT STDMETHODCALLTYPE commandCallback(long* id) override;
  HRESULT STDMETHODCALLTYPE getZone(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE setProject(BSTR name) override;
  HRESULT STDMETHODCALLTYPE setDestroyTransactionName(BSTR name) override;
  HRESULT STDMETHODCALLTYPE previewSchedule(int previewID) override;
  HRESULT STDMETHODCALLTYPE destroyInTransaction(VARIANT transactionName) override;
  HRESULT STDMETHODCALLTYPE preload(BSTR nodeName) override;
  HRESULT STDMETHODCALLTYPE previewScheduleBegin(int previewID) override;
  HRESULT STDMETHODCALLTYPE previewScheduleEnd(int previewID) override;
  HRESULT STDMETHODCALLTYPE renameNode(BSTR nodeAddress, BSTR newNodeName) override;
  HRESULT STDMETHODCALLTYPE enableZoneNotification() override;
  HRESULT STDMETHODCALLTYPE execute(IQVCommandList* cmdList, VARIANT nodePrefix) override;

private:
  // The manager's client, with the title's channel selected for this thread.
  QVClient& client();
  // Runs body inside the boundary: failures become error records; body may
  // answer the HRESULT itself. The title stays alive until body is done.
  template <class Body>
  HRESULT run(Body&& body);
  void destroyImpl(const NBXString& transactionName);

  CTitleManager* manager_ = nullptr;
  ComPtr<IQVTitleManager> managerReference_;
  CTitleScene scene_;
  // This title switched its zone's notification on and has not switched it off.
  bool zoneNotified_ = false;
};

#endif
