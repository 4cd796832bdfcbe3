/*
 * Exposes an embedded options value as script properties. Getters go through read, which checks
 * and clears the out pointer, and setters through write; both run the access inside the quiet
 * error boundary, so an exception becomes a result code. Nothing is applied to an animation here:
 * the setters only change options_, which other objects read through options().
 */
#include "com/objects/animation_options.h"

#include "com/conversion/text_conversion.h"
#include "com/error.h"

namespace {

// Writes what get gives to *out, which is cleared first.
template <class Value, class Get>
HRESULT read(Value* out, Get&& get) {
  // Value() is zero for numbers and null for strings and pointers. The result is assigned only
  // after get returns, so a get that throws leaves that cleared value.
  if (!out) return E_POINTER;
  *out = Value();
  return comQuietBoundary([&] {
    *out = get();
    return S_OK;
  });
}

// Conversions belong inside set, not before the call, or their exceptions would escape the
// boundary.
template <class Set>
HRESULT write(Set&& set) {
  return comQuietBoundary([&] {
    set();
    return S_OK;
  });
}

}  // namespace

// {0C7A2B91-5D3E-4F68-8B20-71E4A9D6C352}, private to this module.
const IID& CAnimationOptions::selfId() {
  static const IID id = {0x0c7a2b91, 0x5d3e, 0x4f68, {0x8b, 0x20, 0x71, 0xe4, 0xa9, 0xd6, 0xc3, 0x52}};
  return id;
}

HRESULT CAnimationOptions::getNative(int** native) {
  // Points into this object, so the address is valid only while the object lives, and no reference
  // is counted for it.
  return read(native, [&] { return reinterpret_cast<int*>(&options_); });
}

HRESULT CAnimationOptions::get_offset(float* seconds) {
  return read(seconds, [&] { return options_.getOffsetToFloat(); });
}
HRESULT CAnimationOptions::put_offset(float seconds) {
  return write([&] { options_.setOffsetFromFloat(seconds); });
}
HRESULT CAnimationOptions::get_skip(float* seconds) {
  return read(seconds, [&] { return options_.getSkipToFloat(); });
}
HRESULT CAnimationOptions::put_skip(float seconds) {
  return write([&] { options_.setSkipFromFloat(seconds); });
}
HRESULT CAnimationOptions::get_end(float* seconds) {
  return read(seconds, [&] { return options_.getEndToFloat(); });
}
HRESULT CAnimationOptions::put_end(float seconds) {
  return write([&] { options_.setEndFromFloat(seconds); });
}
HRESULT CAnimationOptions::get_playMode(BSTR* mode) {
  return read(mode, [&] { return stringToBstr(options_.getPlayModeToString()); });
}
HRESULT CAnimationOptions::put_playMode(BSTR mode) {
  return write([&] { options_.setPlayModeFromString(bstrToString(mode)); });
}
HRESULT CAnimationOptions::get_enableFinish(long* on) {
  // Gives 1 for on, not the -1 of an automation True.
  return read(on, [&] { return options_.getEnableFinish() ? 1L : 0L; });
}
HRESULT CAnimationOptions::put_enableFinish(long on) {
  // Any nonzero value means on: a script's True arrives as -1 and passes true, and so does 5.
  return write([&] { options_.setEnableFinish(on != 0); });
}
HRESULT CAnimationOptions::get_name(BSTR* name) {
  return read(name, [&] { return stringToBstr(options_.getName()); });
}
HRESULT CAnimationOptions::put_name(BSTR name) {
  return write([&] { options_.setName(bstrToString(name)); });
}
HRESULT CAnimationOptions::get_watchID(int* id) {
  return read(id, [&] { return static_cast<int>(options_.getWatchID()); });
}
HRESULT CAnimationOptions::put_watchID(int id) {
  return write([&] { options_.setWatchID(id); });
}
