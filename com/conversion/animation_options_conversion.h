// The start options a script passes to animate: an options object of this
// module gives its value; anything that is not an object gives the default
// options.
//
// Failures: NBXIllegalArgumentException "Object is not anim options" for a
// null object and for any object that is not one of this module's options
// objects (a foreign object or a proxy is never read through a raw address).
// Threads: the object's apartment.
#ifndef COM_CONVERSION_ANIMATION_OPTIONS_CONVERSION_H
#define COM_CONVERSION_ANIMATION_OPTIONS_CONVERSION_H

#include "client/animation/activate_animation_options.h"

#include <oaidl.h>

QVActivateAnimationOptions variantToAnimationOptions(const VARIANT& value);

#endif
