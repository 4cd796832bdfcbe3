/*
 * Builds the calling thread's COM error record from a message and prints failed platform calls.
 * Making the record is best effort: each step that fails leaves less information behind, but the
 * returned code stays the same.
 */
#include "com/error.h"

#include "base/system_error.h"
#include "com/conversion/text_conversion.h"
#include "com/framework/com_ptr.h"
#include "com/framework/variant.h"

#include <oleauto.h>

#include <cstdio>
#include <ostream>

HRESULT setComError(const GUID& source, const char* message) {
  ComPtr<ICreateErrorInfo> record;
  if (FAILED(CreateErrorInfo(record.put()))) return E_FAIL;
  record->SetGUID(source);
  try {
    ComBstr description(message ? stringToBstr(message) : nullptr);
    record->SetDescription(description.get());
  } catch (const std::bad_alloc&) {
    // The record goes out without its text.
  }
  // The record is filled through ICreateErrorInfo, but SetErrorInfo takes the IErrorInfo side of
  // the same object.
  ComPtr<IErrorInfo> info = record.query<IErrorInfo>();
  if (info) SetErrorInfo(0, info.get());
  return E_FAIL;
}

void CComFailure::print(std::ostream& out) const {
  char code[16];
  // The cast matches %lX, as HRESULT is signed; E_FAIL prints as 0x80004005, which with its NUL
  // takes 11 of the 16 bytes.
  snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(code_));
  out << operation_ << " failed, " << code << " " << NBXSystemError::getText(static_cast<uint32_t>(code_));
}
