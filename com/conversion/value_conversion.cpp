/*
 * Converts script values to typed attributes and back. An argument is first copied with references
 * resolved, then its variant type selects the attribute class; an object is read as a script array
 * through late-bound property calls. The way back tests the attribute's class and falls back to
 * its text. Array elements follow their own, narrower rules: only numbers and numeric texts count,
 * so nested arrays are not converted.
 */
#include "com/conversion/value_conversion.h"

#include "com/conversion/text_conversion.h"
#include "com/error.h"
#include "com/framework/variant.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_int64.h"
#include "object/attribute/attribute_vec2f.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_vec4f.h"
#include "object/attribute/attribute_wstring.h"

#include <memory>
#include <string>

namespace {

constexpr LCID kScriptLocale = 0x400;
constexpr int kMaxArrayChannels = 4;

// The dispatch id of name on object, or false.
bool findMember(IDispatch* object, const std::wstring& name, DISPID* id) {
  // GetIDsOfNames takes non-const names, which is the only reason for the cast.
  LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
  return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, kScriptLocale, id));
}

bool readProperty(IDispatch* object, DISPID id, ComVariant& value) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  return SUCCEEDED(object->Invoke(id, IID_NULL, kScriptLocale, DISPATCH_PROPERTYGET, &none, value.put(),
                                  nullptr, nullptr));
}

int readArrayLength(IDispatch* array) {
  DISPID id;
  if (!findMember(array, L"length", &id))
    throw NBXIllegalArgumentException("array does not have 'length' property");
  ComVariant length;
  if (!readProperty(array, id, length)) throw NBXIllegalArgumentException("failed to get array length");
  // A script may hold the length in another variant type, so it is converted before lVal is read;
  // reading lVal directly would be wrong for a double, for example.
  comCheck(length.changeType(VT_I4), "VariantChangeType");
  return length.get().lVal;
}

NBXAttribute* newVectorOf(int channels) {
  // Lengths 0 and 1 also land here, as does a negative one; the caller's loop then sets only the
  // channels that have an element.
  if (channels <= 2) return new NBXAttributeVec2f;
  if (channels == 3) return new NBXAttributeVec3f;
  return new NBXAttributeVec4f;
}

// The number element index holds, or false when it has none.
bool readArrayNumber(IDispatch* array, int index, double* number) {
  DISPID id;
  ComVariant element;
  // Elements are looked up by their decimal name, "0", "1" and so on. A gap in the array has no
  // such member and returns false, which is not an error.
  if (!findMember(array, std::to_wstring(index), &id) || !readProperty(array, id, element)) return false;
  VARTYPE type = element.get().vt;
  // VT_BOOL counts as numeric, and the platform converts true to -1, so a true element gives the
  // channel -1.
  if (isNumericVariantType(type)) {
    if (FAILED(element.changeType(VT_R8))) return false;
    *number = element.get().dblVal;
    return true;
  }
  // Here a failed conversion means "no number", unlike in newAttributeOf, where it throws.
  if (!isStringVariantType(type) || FAILED(element.changeType(VT_BSTR))) return false;
  NBXWString text(element.get().bstrVal ? element.get().bstrVal : L"");
  if (!text.isNumber()) return false;
  *number = text.toDouble();
  return true;
}

// Takes the value by non-const reference because the conversions below change it in place.
NBXAttribute* newAttributeOf(ComVariant& value) {
  switch (value.get().vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_VOID:
      return new NBXAttributeInt32;
    case VT_I2:
    case VT_I4:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      // Wider integers are narrowed here, and one that does not fit throws: a VT_UI4 of
      // 3,000,000,000 is above 2,147,483,647 and fails with the platform's overflow code.
      comCheck(value.changeType(VT_I4), "VariantChangeType");
      return new NBXAttributeInt32(value.get().lVal);
    case VT_R4:
      return new NBXAttributeFloat(value.get().fltVal);
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
      comCheck(value.changeType(VT_R8), "VariantChangeType");
      return new NBXAttributeDouble(value.get().dblVal);
    case VT_BOOL:
      return new NBXAttributeBool(value.get().boolVal != VARIANT_FALSE);
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR:
      comCheck(value.changeType(VT_BSTR), "VariantChangeType");
      return new NBXAttributeWString(NBXWString(value.get().bstrVal ? value.get().bstrVal : L""));
    case VT_DISPATCH:
      if (!value.get().pdispVal) return new NBXAttributeInt32;
      return scriptArrayToAttribute(value.get().pdispVal);
    default:
      throw NBXIllegalArgumentException("unsupported value type");
  }
}

}  // namespace

NBXAttribute* variantToAttribute(const VARIANT& argument) {
  ComVariant value;
  comCheck(value.copyDereferenced(argument), "VariantCopyInd");
  return newAttributeOf(value);
}

void attributeToVariant(const NBXAttribute* attribute, VARIANT* result) {
  // The old content is not read or freed, so the result may be uninitialized memory. From here on
  // it is a valid Empty, also for the early return.
  VariantInit(result);
  if (!attribute || !attribute->isDefined()) return;
  if (auto* int32 = dynamic_cast<const NBXAttributeInt32*>(attribute)) {
    result->vt = VT_I4;
    result->lVal = int32->getValue();
  } else if (auto* int64 = dynamic_cast<const NBXAttributeInt64*>(attribute)) {
    result->vt = VT_I8;
    result->llVal = int64->getValue();
  } else if (auto* single = dynamic_cast<const NBXAttributeFloat*>(attribute)) {
    result->vt = VT_R4;
    result->fltVal = single->getValue();
  } else if (auto* real = dynamic_cast<const NBXAttributeDouble*>(attribute)) {
    result->vt = VT_R8;
    result->dblVal = real->getValue();
  } else if (auto* flag = dynamic_cast<const NBXAttributeBool*>(attribute)) {
    result->vt = VT_BOOL;
    result->boolVal = flag->getValue() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (auto* wide = dynamic_cast<const NBXAttributeWString*>(attribute)) {
    // The text is allocated before vt is set. If the allocation throws, the result is still Empty,
    // and clearing it does not free a pointer that was never assigned. The last branch keeps the
    // same order.
    result->bstrVal = wstringToBstr(wide->getValue());
    result->vt = VT_BSTR;
  } else {
    result->bstrVal = stringToBstr(attribute->toString());
    result->vt = VT_BSTR;
  }
}

NBXAttribute* scriptArrayToAttribute(IDispatch* array) {
  int length = readArrayLength(array);
  // The cap comes before the class is chosen and bounds the loop too: a length of 10 gives a Vec4f
  // and reads elements 0 to 3.
  if (length > kMaxArrayChannels) length = kMaxArrayChannels;
  // Owned here until release, because reading an element can throw, for example when building its
  // name runs out of memory.
  std::unique_ptr<NBXAttribute> vector(newVectorOf(length));
  for (int i = 0; i < length; ++i) {
    double number;
    // A skipped element does not shift the later ones: for 10, "x", "2.5" channel 0 gets 10,
    // channel 1 is not set and channel 2 gets 2.5.
    if (readArrayNumber(array, i, &number)) vector->setChannelValue(i, number);
  }
  return vector.release();
}

bool isNumericVariantType(VARTYPE type) {
  // The ranges rely on the numeric order of the VARTYPE constants: VT_I2 to VT_CY is 2 to 6, which
  // stops before VT_DATE (7) and VT_BSTR (8), and VT_I1 to VT_UINT is 16 to 23.
  return (type >= VT_I2 && type <= VT_CY) || type == VT_BOOL || type == VT_DECIMAL ||
         (type >= VT_I1 && type <= VT_UINT);
}

bool isStringVariantType(VARTYPE type) { return type == VT_BSTR || type == VT_LPSTR || type == VT_LPWSTR; }
