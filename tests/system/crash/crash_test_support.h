// What the crash tests share: the temporary folder as the dump writer names
// it (in the ANSI code page), what a folder holds, and a dump file's header.
#ifndef TESTS_SYSTEM_CRASH_CRASH_TEST_SUPPORT_H
#define TESTS_SYSTEM_CRASH_CRASH_TEST_SUPPORT_H

#include "tests/support/temp_folder.h"

#include <windows.h>
#include <dbghelp.h>

#include <string>
#include <vector>

inline std::string ansiPath(const TempFolder& folder) {
  const std::wstring& path = folder.path();
  const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), &text[0], size,
                      nullptr, nullptr);
  return text;
}

// The names of the files in the folder.
inline std::vector<std::string> filesIn(const TempFolder& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((ansiPath(folder) + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.cFileName);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return names;
}

// The header of the dump file at path, or a zeroed one when it cannot be read.
inline MINIDUMP_HEADER readDumpHeader(const std::string& path) {
  MINIDUMP_HEADER header = {};
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return header;
  DWORD read = 0;
  if (!ReadFile(file, &header, sizeof header, &read, nullptr) || read != sizeof header)
    header = MINIDUMP_HEADER{};
  CloseHandle(file);
  return header;
}

// "MDMP", the signature every dump file begins with.
constexpr ULONG32 kDumpSignature = 0x504D444D;

#endif
