/*
 * Turns a script argument into start options by finding this module's own object behind it and
 * returning its options by value.
 */
#include "com/conversion/animation_options_conversion.h"

#include "base/exception.h"
#include "com/error.h"
#include "com/framework/variant.h"
#include "com/objects/animation_options.h"

QVActivateAnimationOptions variantToAnimationOptions(const VARIANT& argument) {
  ComVariant value;
  comCheck(value.copyDereferenced(argument), "VariantCopyInd");
  // The type comes from the dereferenced copy, so an object passed by reference shows here as
  // plain VT_DISPATCH.
  VARTYPE type = value.get().vt;
  if (type != VT_UNKNOWN && type != VT_DISPATCH) return QVActivateAnimationOptions();
  IUnknown* object = type == VT_UNKNOWN ? value.get().punkVal : value.get().pdispVal;
  ComPtr<IQVAnimationOptions> held;
  CAnimationOptions* options = comFindOwn<CAnimationOptions>(object, held);
  if (!options) throw NBXIllegalArgumentException("Object is not anim options");
  return options->options();
}
