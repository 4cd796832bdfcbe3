// The remote-object calls of CClient. Remote object access does not exist
// in the client yet: each call fails clearly and sends nothing.
#include "com/objects/client.h"

#include "base/exception.h"

namespace {

[[noreturn]] void notBuilt() { throw NBXIllegalStateException("Remote object access is not built yet"); }

}  // namespace

HRESULT CClient::switchCamera(BSTR) { return run(notBuilt); }
HRESULT CClient::previewGenerateID(int* previewID) {
  if (!previewID) return E_POINTER;
  *previewID = 0;
  return run(notBuilt);
}
HRESULT CClient::previewGetStillImageFile(int, BSTR) { return run(notBuilt); }
HRESULT CClient::previewGetSequenceImageFiles(int, BSTR, int* numberOfImages) {
  if (!numberOfImages) return E_POINTER;
  *numberOfImages = 0;
  return run(notBuilt);
}
HRESULT CClient::writeRenderPicture() { return run(notBuilt); }
HRESULT CClient::writeScene() { return run(notBuilt); }
HRESULT CClient::sendPickRequest(float, float) { return run(notBuilt); }
HRESULT CClient::sendPickRequestTag(BSTR) { return run(notBuilt); }
HRESULT CClient::roaSet(BSTR, BSTR, VARIANT) { return run(notBuilt); }
HRESULT CClient::roaGet(BSTR, BSTR, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  return run(notBuilt);
}
HRESULT CClient::roaCall(BSTR, BSTR, SAFEARRAY*, VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  return run(notBuilt);
}
