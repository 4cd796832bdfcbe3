// CCommandList: commands a script records without a title or a connection
// (coclass CommandList, "QVVm6.CommandList.1"), to play into any title any
// number of times. Addresses stay as the script gave them, relative to the
// title node; an empty zone or transaction name means the title's zone.
// The title's execute walks the list with a visitor and sends clones.
// An address or a transaction name that the ANSI code page empties is
// refused (com/conversion/name_conversion.h), never recorded as empty.
//
//   Set cl = CreateObject("QVVm6.CommandList")
//   cl.set "text", "String", "Hello"
//   title.execute cl
//
// Failures raise an error record with the CommandList class as source, and
// nothing is recorded. Threads: any apartment (threading model Both); the
// list is locked, so recording and executing may come from any thread.
#ifndef COM_OBJECTS_COMMAND_LIST_H
#define COM_OBJECTS_COMMAND_LIST_H

#include "base/ptr.h"
#include "base/string.h"
#include "client/command/command.h"
#include "com/framework/dispatch.h"
#include "com/framework/own_object.h"
#include "com/framework/support_error_info.h"

#include "qvvm6.h"

#include <mutex>
#include <vector>

class CCommandList : public ComObjectRoot<ComMultiThreaded>,
                     public ComDispatch<IQVCommandList>,
                     public ComSupportErrorInfo<IQVCommandList> {
public:
  using Interfaces = ComInterfaces<IQVCommandList, ComVia<IDispatch, IQVCommandList>, ISupportErrorInfo,
                                   ComSelf<CCommandList, IQVCommandList>>;
  static const IID& selfId();

  class CommandVisitor {
  public:
    virtual void visit(QVCommand* command) = 0;

  protected:
    ~CommandVisitor() = default;
  };

  // Calls the visitor with each command in the order recorded; the list keeps them.
  void accept(CommandVisitor& visitor) const;
  // Takes command over; it is deleted when the append fails.
  void append(QVCommand* command);
  // The parent path and the last name of a new address ("x//y/" gives x and
  // y); NBXEmptyTargetAddressException when it has no name.
  static void splitNewAddress(BSTR newAddress, NBXString& parent, NBXString& name);

  HRESULT STDMETHODCALLTYPE animate(VARIANT animNameOrObject, BSTR address, VARIANT options) override;
  HRESULT STDMETHODCALLTYPE stopAnimation(BSTR animName, BSTR address) override;
  HRESULT STDMETHODCALLTYPE set(BSTR address, BSTR attrName, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE createNode(BSTR nodeType, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE createEffect(BSTR effectType, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE copyNode(BSTR srcAddress, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE renameNode(BSTR address, BSTR newName) override;
  HRESULT STDMETHODCALLTYPE deleteNode(BSTR address) override;
  HRESULT STDMETHODCALLTYPE deleteEffect(BSTR address) override;
  HRESULT STDMETHODCALLTYPE loadScene(BSTR sceneName, BSTR newAddress) override;
  HRESULT STDMETHODCALLTYPE doAction(BSTR actionName) override;
  HRESULT STDMETHODCALLTYPE beginTransaction(VARIANT transactionName) override;
  HRESULT STDMETHODCALLTYPE endTransaction() override;
  HRESULT STDMETHODCALLTYPE rollTransaction(VARIANT transactionName) override;
  HRESULT STDMETHODCALLTYPE callback(long* id) override;
  HRESULT STDMETHODCALLTYPE preload(BSTR address) override;
  HRESULT STDMETHODCALLTYPE beginSequencePreview(int previewID) override;
  HRESULT STDMETHODCALLTYPE endSequencePreview(int previewID) override;
  HRESULT STDMETHODCALLTYPE captureStillPreview(int previewID) override;
  HRESULT STDMETHODCALLTYPE setZoneState(long state) override;

private:
  // Runs make inside the boundary and appends the command it returns.
  template <class Make>
  HRESULT record(Make&& make);

  mutable std::mutex lock_;
  std::vector<NBXPtr<QVCommand>> commands_;
};

#endif
