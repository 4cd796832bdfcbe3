// NBXFileVersion: the four numbers of a module's FileVersion string and the
// short version text made of them ("6.12", "6.3 beta4", "2.3.1").
//
//   NBXString text = NBXFileVersion(ownModule).toString();
//
// A module without a readable version resource, or whose FileVersion is not
// comma separated, has the version 0.0; reading never fails loudly.
// A value type without shared state: any thread may use its own objects.
#ifndef BASE_FILE_VERSION_H
#define BASE_FILE_VERSION_H

#include "base/string.h"

#include <cstdint>

struct HINSTANCE__;

class NBXFileVersion {
public:
  // The version of the process's executable file.
  NBXFileVersion();
  // The version of the given module; null names the executable.
  explicit NBXFileVersion(HINSTANCE__* module);
  NBXFileVersion(int32_t f0, int32_t f1, int32_t f2, int32_t f3);

  // The numbers of a FileVersion text of the given length (stops earlier at
  // a NUL): blanks are skipped and each of the first four commas ends a
  // number; after exactly three commas the rest is the fourth number.
  static NBXFileVersion parse(const char* text, uint32_t length);

  // index 0 to 3.
  int32_t getNumber(int index) const { return numbers_[index]; }

  NBXString toString() const;

private:
  void read(HINSTANCE__* module);

  int32_t numbers_[4] = {0, 0, 0, 0};
};

#endif
