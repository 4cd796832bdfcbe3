#include "bindings/binding.h"

const char* nbxArgumentName(int position) {
  static const char* const names[] = {"args[0]", "args[1]", "args[2]",
                                      "args[3]", "args[4]", "args[5]"};
  return position >= 0 && position < 6 ? names[position] : "args[?]";
}

NBXClassEx& nbxBindingOf(NBXClass* type) {
  // Every descriptor a class definition builds is an NBXClassEx; anything
  // else is a definition error that must stop the module from loading.
  return dynamic_cast<NBXClassEx&>(*type);
}
