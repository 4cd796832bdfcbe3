/*
 * Reads the FileVersion text from a module's version resource, parses it into four numbers and
 * turns them into a short version text. read() finds the file by its module handle, loads the
 * resource and replaces the whole object with the result of parse(); a failing step returns early
 * and leaves the four zeros the members start with.
 */
#include "base/file_version.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kCommasBeforeLast = 3;
constexpr int kBetaOffset = 100;

// The string-table key of the version resource's first translation, or the
// US English Unicode table when there is no usable translation entry.
std::string fileVersionKey(const void* info) {
  void* translation = nullptr;
  UINT size = 0;
  if (!VerQueryValueA(info, "\\VarFileInfo\\Translation", &translation, &size) || size != 4)
    return "\\StringFileInfo\\040904B0\\FileVersion";
  // The low word is the language and the high word the code page: 0x04B00409 splits into 0409 and
  // 04B0 and gives the key part "040904B0".
  DWORD value = *static_cast<const DWORD*>(translation);
  unsigned language = LOWORD(value);
  unsigned codePage = HIWORD(value);
  char key[64];
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%02X%02X%02X%02X\\FileVersion",
                language >> 8, language & 0xFF, codePage >> 8, codePage & 0xFF);
  return key;
}

}  // namespace

NBXFileVersion::NBXFileVersion() { read(nullptr); }

NBXFileVersion::NBXFileVersion(HINSTANCE__* module) { read(module); }

NBXFileVersion::NBXFileVersion(int32_t f0, int32_t f1, int32_t f2, int32_t f3)
    : numbers_{f0, f1, f2, f3} {}

void NBXFileVersion::read(HINSTANCE__* module) {
  char fileName[MAX_PATH];
  DWORD nameLength = GetModuleFileNameA(module, fileName, MAX_PATH);
  // A length of MAX_PATH means the name was cut to fit the buffer, so it would name the wrong
  // file.
  if (nameLength == 0 || nameLength >= MAX_PATH) return;
  DWORD handle = 0;
  DWORD infoSize = GetFileVersionInfoSizeA(fileName, &handle);
  if (infoSize == 0) return;
  // The text found below points into this buffer, so it has to be parsed before read() returns.
  std::vector<char> info(infoSize);
  if (!GetFileVersionInfoA(fileName, 0, infoSize, info.data())) return;
  void* text = nullptr;
  UINT textLength = 0;
  if (!VerQueryValueA(info.data(), fileVersionKey(info.data()).c_str(), &text, &textLength) ||
      text == nullptr)
    return;
  *this = parse(static_cast<const char*>(text), textLength);
}

NBXFileVersion NBXFileVersion::parse(const char* text, uint32_t length) {
  NBXFileVersion version(0, 0, 0, 0);
  std::string field;
  int commas = 0;
  for (uint32_t i = 0; i < length && text[i] != '\0'; ++i) {
    char c = text[i];
    if (c == ' ') continue;
    if (c != ',') {
      field += c;
      continue;
    }
    if (commas < 4) version.numbers_[commas] = std::atoi(field.c_str());
    ++commas;
    field.clear();
  }
  // No comma closes the fourth number, so it is stored here: "6, 0, 104, 3" gives 6, 0, 104 and 3.
  // With fewer commas the rest is dropped: "1,2,3" gives 1, 2, 0, 0, and "6.12" gives four zeros.
  if (commas == kCommasBeforeLast && !field.empty())
    version.numbers_[3] = std::atoi(field.c_str());
  return version;
}

NBXString NBXFileVersion::toString() const {
  int32_t f0 = numbers_[0], f1 = numbers_[1], f2 = numbers_[2], f3 = numbers_[3];
  // f1 of 0 with a build number: the build is the minor version and f2
  // counts the patch level, or the beta above 100.
  if (f1 == 0 && f3 != 0) {
    // For example 6, 0, 104, 3 starts as "6.3", and 104 - 100 adds " beta4".
    NBXString text = NBXString::format("%d.%d", f0, f3);
    if (f2 >= 1 && f2 <= kBetaOffset) text.append(NBXString::format(".%d", f2));
    else if (f2 > kBetaOffset) text.append(NBXString::format(" beta%d", f2 - kBetaOffset));
    return text;
  }
  // Here 2, 3, 104, 0 gives "2.3beta4", without a blank; an f2 of 0, or of 200 and more, adds
  // nothing.
  NBXString text = NBXString::format("%d.%d", f0, f1);
  if (f2 >= 1 && f2 <= kBetaOffset) text.append(NBXString::format(".%d", f2));
  else if (f2 > kBetaOffset && f2 < 2 * kBetaOffset)
    text.append(NBXString::format("beta%d", f2 - kBetaOffset));
  return text;
}
