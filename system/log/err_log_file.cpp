// The log file of a module: where it lives, moving a full one aside, and the
// banner that starts every session in it.
#include "system/log/err_log.h"

#include "base/file.h"
#include "base/system_error.h"

#include <windows.h>

#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

NBXWString logDirectory(const wchar_t* directory) {
  if (directory) return NBXFile::makePath(NBXWString(directory));
  // An empty NBX_LOGDIR counts as unset: it would put the log in whatever
  // the current directory happens to be.
  const wchar_t* configured = _wgetenv(L"NBX_LOGDIR");
  if (configured && *configured) return NBXFile::makePath(NBXWString(configured));
  return NBXWString(NBXErrLog::kDefaultLogDirectory);
}

NBXWString pathIn(const NBXWString& directory, const NBXWString& fileName) {
  NBXWString path = directory;
  NBXFile::appendPath(path, fileName);
  return path;
}

NBXWString withSuffix(const NBXWString& baseName, const std::wstring& suffix) {
  NBXWString name = baseName;
  name.append(suffix.c_str());
  return name;
}

}  // namespace

// Under the delivery lock, so that the file is named after the name of the
// moment even while another thread renames the module.
void NBXErrLog::openFile(const wchar_t* directory) {
  NBXMutexLock lock(&deliveryLock_);
  const NBXWString folder = logDirectory(directory);
  const NBXWString baseName = NBXFile::getBaseName(NBXFile::makePath(NBXWString(name_)));
  rotateFile(folder, baseName);
  const NBXWString path = pathIn(folder, withSuffix(baseName, L".txt"));
  FILE* file = _wfopen(path.c_str(), L"a+");
  if (!file) {
    NBXString reason = NBXSystemError::getLastErrorText();
    std::cerr << "Can't open error log output, " << path << ": " << reason << std::endl;
    return;
  }
  NBXTimestamp now;
  now.setNow();
  std::fprintf(file, "---------- START %s (pid %d) (%s)  ---------\n", name_.c_str(), _getpid(),
               now.toString().c_str());
  std::fflush(file);
  addBackend(new NBXErrLogBackendFile(file));
}

void NBXErrLog::rotateFile(const NBXWString& directory, const NBXWString& baseName) {
  const NBXWString path = pathIn(directory, withSuffix(baseName, L".txt"));
  if (NBXFile(path).getSize() < kRotateSize) return;
  for (unsigned number = 1;; ++number) {
    NBXWString aside = pathIn(directory, withSuffix(baseName, L"." + std::to_wstring(number) + L".txt"));
    if (NBXFile(aside).exists()) continue;
    if (!MoveFileW(path.c_str(), aside.c_str())) {
      NBXString reason = NBXSystemError::getLastErrorText();
      std::cerr << "Can't rename old log file to " << aside << ": " << reason << std::endl;
    }
    return;
  }
}
