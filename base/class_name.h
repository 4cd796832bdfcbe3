// The run-time class name of an object as the system shows it in messages:
// the word "class", a blank and the undecorated name ("class QVAnimation").
//
//   NBXString name = runTimeClassName(typeid(*this));
#ifndef BASE_CLASS_NAME_H
#define BASE_CLASS_NAME_H

#include "base/string.h"

#include <typeinfo>

NBXString runTimeClassName(const std::type_info& type);

#endif
