/*
 * Builds the displayed name from the demangled type name, or from type.name() itself when
 * demangling returns null.
 */
#include "base/class_name.h"

#include <cxxabi.h>

#include <cstdlib>

NBXString runTimeClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  NBXString name = NBXString("class ") + (demangled ? demangled : type.name());
  std::free(demangled);
  return name;
}
