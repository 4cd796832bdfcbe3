// CAsyncProcessor: lets a script without a window message loop pump its
// client's connection (made by IQVClient::createAsyncProcessor before the
// connection opens). The client registers its socket with the processor's
// handler instead of the thread's window.
//
//   Set p = client.createAsyncProcessor
//   client.connect
//   Do While p.waitEvent : p.process : Loop     ' until p.close
//
// close is meant for another thread: the object aggregates the free-threaded
// marshaler, so a pointer handed to another apartment calls it directly
// instead of queueing the call behind the waitEvent that blocks this one.
// waitEvent and process belong to the thread that created the processor
// (the client's, whose script pumps): the dispatch runs the socket's
// requests and the script's handlers, which live in that apartment. From
// any other thread they fail with RPC_E_WRONG_THREAD and change nothing.
// Failures raise an error record with IQVAsyncProcessor as source.
#ifndef COM_OBJECTS_ASYNC_PROCESSOR_H
#define COM_OBJECTS_ASYNC_PROCESSOR_H

#include "com/framework/com_ptr.h"
#include "com/framework/dispatch.h"
#include "com/framework/object_root.h"
#include "com/framework/support_error_info.h"
#include "com/objects/waitable_fd_handler.h"

#include "qvvm6.h"

class CAsyncProcessor : public ComObjectRoot<ComMultiThreaded>,
                        public ComDispatch<IQVAsyncProcessor>,
                        public ComSupportErrorInfo<IQVAsyncProcessor> {
public:
  using Interfaces =
      ComInterfaces<IQVAsyncProcessor, ComVia<IDispatch, IQVAsyncProcessor>, ISupportErrorInfo>;

  CAsyncProcessor() : thread_(GetCurrentThreadId()) {}
  HRESULT finalConstruct();
  void finalRelease() { marshaler_ = ComPtr<IUnknown>(); }
  // IMarshal, from the free-threaded marshaler.
  HRESULT queryAggregated(REFIID iid, void** out);

  // The registry the client's socket uses.
  WaitableFDHandler& handler() { return handler_; }

  HRESULT STDMETHODCALLTYPE waitEvent(VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE process() override;
  HRESULT STDMETHODCALLTYPE close() override;

private:
  // RPC_E_WRONG_THREAD with its record on a thread other than the creator's, else S_OK.
  HRESULT checkPumpingThread() const;

  const DWORD thread_;
  WaitableFDHandler handler_;
  ComPtr<IUnknown> marshaler_;
};

#endif
