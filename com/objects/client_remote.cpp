// The remote-object calls of CClient: named objects on the graphics server
// ("::CameraManager", "::Preview", "::Pick", "::Control") and the script's
// own remote-object access (roaSet, roaGet, roaCall).
#include "com/objects/client.h"

#include "base/exception.h"
#include "com/conversion/text_conversion.h"
#include "com/conversion/value_conversion.h"
#include "com/error.h"
#include "com/framework/variant.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"

#include <vector>

namespace {

using Arguments = std::vector<NBXPtr<NBXObject>>;

// The result already sits in an NBXPtr, so callers can place it straight into an Arguments list.
NBXPtr<NBXObject> textArgument(BSTR text) { return NBXPtr<NBXObject>(new NBXAttributeString(bstrToString(text))); }

// An Int32 result's value, or the number its text form spells; a call
// that gave nothing is a failure, not a number.
int numberResult(const NBXPtr<NBXObject>& result, const char* method) {
  // The null test has to come first: dynamic_cast of a null pointer gives null, so a missing
  // result would otherwise reach toString below.
  if (!result.get())
    throw NBXIllegalStateException(NBXString::format("Remote call %s returned no value", method).c_str());
  // An Int32 attribute holding 42 answers 42 here; a result of another type goes through its text
  // below.
  if (auto* number = dynamic_cast<const NBXAttributeInt32*>(result.get())) return number->getValue();
  return result->toString().toInt();
}

// The values of a script's array of VARIANTs, converted in index order.
Arguments arrayArguments(SAFEARRAY* array) {
  VARTYPE type = VT_EMPTY;
  // The tests run left to right, and both element type and size are settled before pvData is read
  // as VARIANTs. An array of plain longs is refused, since its elements are VT_I4.
  if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || type != VT_VARIANT ||
      SafeArrayGetElemsize(array) != sizeof(VARIANT))
    throw NBXIllegalArgumentException("roaCall wants a one-dimensional array of values");
  // The lock keeps the data in place while pvData is read. From here on, each way out of the
  // function has to unlock exactly once.
  comCheck(SafeArrayLock(array), "SafeArrayLock");
  Arguments arguments;
  try {
    // The count is the number of elements, so the lower bound plays no part: an array from 3 to 5
    // has three elements, read at offsets 0 to 2.
    const ULONG count = array->rgsabound[0].cElements;
    const auto* values = static_cast<const VARIANT*>(array->pvData);
    for (ULONG i = 0; i < count; ++i) {
      // An element may be a reference to another variable (VT_BYREF), so the conversion works on a
      // dereferenced copy.
      ComVariant value;
      comCheck(value.copyDereferenced(values[i]), "VariantCopyInd");
      arguments.push_back(NBXPtr<NBXObject>(variantToAttribute(value.get())));
    }
  } catch (...) {
    // A conversion can throw midway. Without this unlock the array would stay locked, and its
    // owner could neither resize nor destroy it.
    SafeArrayUnlock(array);
    throw;
  }
  SafeArrayUnlock(array);
  return arguments;
}

// result as a script value; anything but an attribute is Empty.
void resultToVariant(const NBXObject* result, VARIANT* value) {
  attributeToVariant(dynamic_cast<const NBXAttribute*>(result), value);
}

}  // namespace

HRESULT CClient::switchCamera(BSTR cameraName) {
  return run([&] {
    Arguments arguments{textArgument(cameraName)};
    client_.remoteInvoke("::CameraManager", "switchCamera", 1, arguments.data());
  });
}

HRESULT CClient::previewGenerateID(int* previewID) {
  if (!previewID) return E_POINTER;
  *previewID = 0;
  // The number is stored only once numberResult has accepted it, so a failed call leaves the 0 set
  // above.
  return run([&] { *previewID = numberResult(client_.remoteInvoke("::Preview", "generateID", 0, nullptr), "generateID"); });
}

HRESULT CClient::previewGetStillImageFile(int previewID, BSTR fileName) {
  return run([&] {
    Arguments arguments{NBXPtr<NBXObject>(new NBXAttributeInt32(previewID)), textArgument(fileName)};
    client_.remoteInvoke("::Preview", "getStillImageFile", 2, arguments.data());
  });
}

HRESULT CClient::previewGetSequenceImageFiles(int previewID, BSTR fileName, int* numberOfImages) {
  if (!numberOfImages) return E_POINTER;
  *numberOfImages = 0;
  return run([&] {
    Arguments arguments{NBXPtr<NBXObject>(new NBXAttributeInt32(previewID)), textArgument(fileName)};
    *numberOfImages = numberResult(client_.remoteInvoke("::Preview", "getSequenceImageFile", 2, arguments.data()),
                                   "getSequenceImageFile");
  });
}

HRESULT CClient::writeRenderPicture() {
  return run([&] { client_.remoteInvoke("::Control", "writePicture", 0, nullptr); });
}

HRESULT CClient::writeScene() {
  return run([&] { client_.remoteInvoke("::Control", "writeScene", 0, nullptr); });
}

// Shares the remote name sendRequest with sendPickRequestTag; the arguments tell the two apart,
// two floats here and one text there. The answer is dropped, so what was picked is not returned by
// this call.
HRESULT CClient::sendPickRequest(float x, float y) {
  return run([&] {
    Arguments arguments{NBXPtr<NBXObject>(new NBXAttributeFloat(x)), NBXPtr<NBXObject>(new NBXAttributeFloat(y))};
    client_.remoteInvoke("::Pick", "sendRequest", 2, arguments.data());
  });
}

HRESULT CClient::sendPickRequestTag(BSTR tagName) {
  return run([&] {
    Arguments arguments{textArgument(tagName)};
    client_.remoteInvoke("::Pick", "sendRequest", 1, arguments.data());
  });
}

HRESULT CClient::roaSet(BSTR object, BSTR field, VARIANT value) {
  return run([&] {
    NBXPtr<NBXAttribute> attribute(variantToAttribute(value));
    client_.remoteSetAttrAsync(bstrToString(object), bstrToString(field), attribute);
  });
}

HRESULT CClient::roaGet(BSTR object, BSTR field, VARIANT* value) {
  if (!value) return E_POINTER;
  // VariantInit overwrites without releasing, which suits an out parameter whose old content may
  // be undefined. The value stays Empty when the work below throws before filling it.
  VariantInit(value);
  return run([&] {
    NBXPtr<NBXAttribute> attribute = client_.remoteGetAttr(bstrToString(object), bstrToString(field));
    attributeToVariant(attribute.get(), value);
  });
}

HRESULT CClient::roaCall(BSTR object, BSTR funcName, SAFEARRAY* args, VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  return run([&] {
    // A null args is refused by arrayArguments, not taken as "no arguments"; a call without
    // arguments needs an array of zero elements, which gives a count of 0.
    Arguments arguments = arrayArguments(args);
    NBXPtr<NBXObject> answer = client_.remoteInvoke(bstrToString(object), bstrToString(funcName),
                                                    static_cast<int32_t>(arguments.size()), arguments.data());
    resultToVariant(answer.get(), result);
  });
}
