/*
 * The two pumping calls check the calling thread, then drive the fd handler inside comBoundary.
 * close leaves the check out, so it can come from another thread. finalConstruct makes the
 * marshaler that queryAggregated later hands out.
 */
#include "com/objects/async_processor.h"

#include "com/error.h"

#include <objbase.h>

HRESULT CAsyncProcessor::finalConstruct() {
  // The processor is the marshaler's outer object, so references on an IMarshal handed out count
  // on the processor.
  return CoCreateFreeThreadedMarshaler(static_cast<IQVAsyncProcessor*>(this), marshaler_.put());
}

HRESULT CAsyncProcessor::queryAggregated(REFIID iid, void** out) {
  // The marshaler is null until finalConstruct has succeeded and again after finalRelease.
  if (iid != IID_IMarshal || !marshaler_) return E_NOINTERFACE;
  return marshaler_->QueryInterface(iid, out);
}

HRESULT CAsyncProcessor::checkPumpingThread() const {
  if (GetCurrentThreadId() == thread_) return S_OK;
  setComError(IID_IQVAsyncProcessor, "waitEvent and process belong to the thread that created the processor");
  return RPC_E_WRONG_THREAD;
}

HRESULT CAsyncProcessor::waitEvent(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (HRESULT refused = checkPumpingThread(); FAILED(refused)) return refused;
  return comBoundary(IID_IQVAsyncProcessor, [&] {
    *result = handler_.waitEvent() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT CAsyncProcessor::process() {
  if (HRESULT refused = checkPumpingThread(); FAILED(refused)) return refused;
  return comBoundary(IID_IQVAsyncProcessor, [&] {
    handler_.process();
    return S_OK;
  });
}

HRESULT CAsyncProcessor::close() {
  return comBoundary(IID_IQVAsyncProcessor, [&] {
    handler_.close();
    return S_OK;
  });
}
