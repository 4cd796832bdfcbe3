// A fresh folder under the temporary directory for one test, removed with
// everything in it when the test ends.
//
//   TempFolder folder;
//   folder.makeFile(L"a.txt", "abc");
//   NBXFile file(NBXWString(folder.at(L"a.txt").c_str()));
#ifndef TESTS_SUPPORT_TEMP_FOLDER_H
#define TESTS_SUPPORT_TEMP_FOLDER_H

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Makes a directory with a name of its own in the constructor and deletes the whole tree in the
// destructor. Callers pass paths relative to that folder, and at() turns them into the full paths
// that the other helpers hand to Windows. Missing parents are not created, so a nested file needs
// makeFolder for its parent first. Handles to the files have to be closed before the object goes,
// or the deletion can fail.
class TempFolder {
public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // GetTempPathW ends its result with a backslash, so the name follows directly. The process id
    // separates test programs running at once, the counter separates folders made within one clock
    // tick.
    path_ = std::wstring(base) + L"nbx_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount64()) + L"_" + std::to_wstring(counter_++);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() { remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring at(const std::wstring& relative) const { return path_ + L"\\" + relative; }
  bool exists(const std::wstring& relative) const {
    return GetFileAttributesW(at(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  void makeFile(const std::wstring& relative, const std::string& content = "") const {
    FILE* file = _wfopen(at(relative).c_str(), L"wb");
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_NE(file, nullptr);
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
  }
  // A file of the given size without writing its bytes.
  void makeFileOfSize(const std::wstring& relative, long long size) const {
    HANDLE file = CreateFileW(at(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = size;
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
  }
  void makeFolder(const std::wstring& relative) const {
    CreateDirectoryW(at(relative).c_str(), nullptr);
  }

private:
  static void remove(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        // Following these two entries would recurse into the folder itself and its parent.
        if (name == L"." || name == L"..") continue;
        const std::wstring full = folder + L"\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove(full);
        else DeleteFileW(full.c_str());
      } while (FindNextFileW(search, &entry));
      FindClose(search);
    }
    // Windows removes only empty directories, so this comes after the loop.
    RemoveDirectoryW(folder.c_str());
  }

  static inline int counter_ = 0;
  std::wstring path_;
};

#endif
