// ComBstr and ComVariant: an owned BSTR and an owned VARIANT, freed with
// their owner. detach gives the value to a caller (an out parameter).
//
//   ComVariant value;
//   HRESULT result = value.copyDereferenced(argument);   // VBScript passes by reference
//   if (SUCCEEDED(result) && value.get().vt == VT_BSTR) ...
#ifndef COM_FRAMEWORK_VARIANT_H
#define COM_FRAMEWORK_VARIANT_H

#include <oaidl.h>
#include <oleauto.h>

#include <utility>

class ComBstr {
public:
  ComBstr() = default;
  explicit ComBstr(BSTR owned) : text_(owned) {}
  ~ComBstr() { SysFreeString(text_); }
  ComBstr(const ComBstr&) = delete;
  ComBstr& operator=(const ComBstr&) = delete;

  BSTR get() const { return text_; }
  BSTR detach() { return std::exchange(text_, nullptr); }

private:
  BSTR text_ = nullptr;
};

class ComVariant {
public:
  ComVariant() { VariantInit(&value_); }
  ~ComVariant() { VariantClear(&value_); }
  ComVariant(const ComVariant&) = delete;
  ComVariant& operator=(const ComVariant&) = delete;

  // A copy of source, with a by-reference value replaced by what it refers to.
  HRESULT copyDereferenced(const VARIANT& source) {
    VariantClear(&value_);
    return VariantCopyInd(&value_, const_cast<VARIANT*>(&source));
  }
  // Converts the held value in place.
  HRESULT changeType(VARTYPE type) { return VariantChangeType(&value_, &value_, 0, type); }

  const VARIANT& get() const { return value_; }
  VARIANT* put() {
    VariantClear(&value_);
    return &value_;
  }
  VARIANT detach() {
    VARIANT result = value_;
    VariantInit(&value_);
    return result;
  }

private:
  VARIANT value_;
};

#endif
