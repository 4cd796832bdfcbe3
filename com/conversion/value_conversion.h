// Script values and attributes: a VARIANT argument becomes a new typed
// attribute, an attribute result becomes a VARIANT.
//
//   VARIANT  -> attribute                       attribute -> VARIANT
//   Empty, Null, Void  undefined Int32          null, undefined  Empty
//   integers           Int32 (via VT_I4)        Int32  VT_I4    Int64  VT_I8
//   R4                 Float                    Float  VT_R4    Double VT_R8
//   R8, CY, DECIMAL    Double (via VT_R8)       Bool   VT_BOOL  WString BSTR
//   BOOL               Bool                     any other: BSTR of its text
//   BSTR, LPSTR, LPWSTR WString
//   DISPATCH           a vector from a script array; null: undefined Int32
//   anything else      "unsupported value type"
//
// A by-reference argument (VBScript passes every variable so) counts as
// the value it refers to. A script array is an object with a "length"
// property and one property per index: up to two elements give a Vec2f,
// three a Vec3f, four or more a Vec4f of the first four; an element that
// is a number, or a text that is one, defines its channel.
//
// Failures: NBXIllegalArgumentException with the texts above and "array
// does not have 'length' property", "failed to get array length"; a value
// the platform cannot convert throws CComFailure with its code.
// Threads: stateless.
#ifndef COM_CONVERSION_VALUE_CONVERSION_H
#define COM_CONVERSION_VALUE_CONVERSION_H

#include "object/attribute/attribute.h"

#include <oaidl.h>

// A new attribute; the caller owns it.
NBXAttribute* variantToAttribute(const VARIANT& value);
// result is overwritten (not cleared first); the caller owns what it gets.
void attributeToVariant(const NBXAttribute* attribute, VARIANT* result);
// A new Vec2f, Vec3f or Vec4f from a script array object.
NBXAttribute* scriptArrayToAttribute(IDispatch* array);

// VT_I2, I4, R4, R8, CY, BOOL, DECIMAL, I1, UI1, UI2, UI4, I8, UI8, INT, UINT.
bool isNumericVariantType(VARTYPE type);
// VT_BSTR, VT_LPSTR, VT_LPWSTR.
bool isStringVariantType(VARTYPE type);

#endif
