/*
 * Answers questions about one file-system entry and takes paths apart at their last separator.
 * Status questions go through status(), which asks the system once and remembers a failure as well
 * as a result; the access questions ask the system anew on each call. The splitting functions look
 * for "\" only, so a path spelled with "/" has to pass through makePath first, as the constructor
 * and findInPath see to themselves.
 */
#include "base/file.h"

#include "base/exception.h"
#include "base/string_tokenizer.h"
#include "system/time/timestamp.h"

#include <windows.h>

#include <io.h>
#include <sys/stat.h>

#include <deque>
#include <ostream>

namespace {

constexpr wchar_t kSeparator = L'\\';
// The top four of the low 16 bits of st_mode hold the entry's type, the bits below them its
// permissions: 0x41FF & 0xF000 gives 0x4000, a directory.
constexpr unsigned kFileTypeMask = 0xF000;
constexpr unsigned kDirectoryType = 0x4000;
constexpr unsigned kRegularType = 0x8000;
constexpr int kReadAccess = 4;
constexpr int kWriteAccess = 2;
constexpr int kExistence = 0;
constexpr DWORD kTempPathUnits = 260;

bool endsWithSeparator(const NBXWString& path) {
  return !path.isEmpty() && path.charAt(path.length() - 1) == kSeparator;
}

// Local time of a file time; a time the C library cannot convert gives the
// zero timestamp, as a missing entry does.
NBXTimestamp localTimestamp(int64_t time) {
  NBXTimestamp stamp;
  try {
    stamp.setTime(static_cast<time_t>(time));
  } catch (const NBXException&) {
    return NBXTimestamp();
  }
  return stamp;
}

bool isDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// The index of the "." that starts the extension of the file name, or -1.
int32_t extensionDot(const NBXWString& fileName) {
  // getFileName may return a name that still holds a "\", so the dot is compared with the start of
  // the last part. In ".profile" dot and start are both 0, and in "b.c\" the start 4 lies behind
  // the dot 1: neither has an extension.
  int32_t dot = fileName.lastIndexOf(L'.', -1);
  int32_t nameStart = fileName.lastIndexOf(kSeparator, -1) + 1;
  return dot > nameStart ? dot : -1;
}

}  // namespace

NBXFile::NBXFile(const NBXWString& path) : path_(makePath(path)) {}

// Only the path is copied; the new object reads its own status when first asked and may therefore
// see a later state of the entry than other does.
NBXFile::NBXFile(const NBXFile& other) : path_(other.path_) {}

NBXFile& NBXFile::operator=(const NBXFile& other) {
  if (this != &other) {
    // A status belongs to the path it was read for, so both the record and the failure mark go
    // with the old path. Self-assignment keeps them.
    path_ = other.path_;
    status_.reset();
    statusFailed_ = false;
  }
  return *this;
}

// Defined here because destroying status_ needs the complete struct _stat64, which the header only
// declares.
NBXFile::~NBXFile() = default;

const struct _stat64* NBXFile::status() const {
  // statusFailed_ separates "not asked yet" from "asked in vain", since status_ is null in both
  // cases. Without it a missing entry would be looked up again by each question.
  if (!status_ && !statusFailed_) {
    auto record = std::make_unique<struct _stat64>();
    if (_wstat64(path_.c_str(), record.get()) == 0) status_ = std::move(record);
    else statusFailed_ = true;
  }
  return status_.get();
}

bool NBXFile::exists() const { return status() != nullptr; }

int64_t NBXFile::getSize() const { return exists() ? status()->st_size : 0; }

bool NBXFile::isDirectory() const {
  return exists() && (status()->st_mode & kFileTypeMask) == kDirectoryType;
}

bool NBXFile::isRegularFile() const {
  return exists() && (status()->st_mode & kFileTypeMask) == kRegularType;
}

NBXTimestamp NBXFile::getLastAccessTime() const {
  return exists() ? localTimestamp(status()->st_atime) : NBXTimestamp();
}

NBXTimestamp NBXFile::getLastModificationTime() const {
  return exists() ? localTimestamp(status()->st_mtime) : NBXTimestamp();
}

bool NBXFile::isReadable() const { return _waccess(path_.c_str(), kReadAccess) == 0; }

bool NBXFile::isWriteable() const { return _waccess(path_.c_str(), kWriteAccess) == 0; }

bool NBXFile::isExecutable() const { return _waccess(path_.c_str(), kExistence) == 0; }

void NBXFile::printName(std::ostream& out) const { out << path_; }

void NBXFile::printStatus(std::ostream& out) const {
  out << "FileStatus(" << path_ << ")\n";
  if (!exists()) {
    out << "  File not found\n";
    return;
  }
  // The access lines come from fresh system calls, the others from the stored status, so the
  // report can mix two moments if the entry changes meanwhile.
  out << "  isRegularFile=" << isRegularFile() << "\n"
      << "  isDirectory  =" << isDirectory() << "\n"
      << "  isReadable   =" << isReadable() << "\n"
      << "  isWriteable  =" << isWriteable() << "\n"
      << "  isOwner      =" << isOwner() << "\n"
      << "  isMyGroup    =" << isMyGroup() << "\n"
      << "  getSize      =" << getSize() << "\n"
      << "  getLastAccessTime      =" << getLastAccessTime().toString() << "\n"
      << "  getLastModificationTime=" << getLastModificationTime().toString() << "\n";
}

NBXWString NBXFile::makePath(const NBXWString& path) {
  NBXWString result(path);
  makePathInPlace(result);
  return result;
}

void NBXFile::makePathInPlace(NBXWString& path) { path.replace(L'/', kSeparator); }

void NBXFile::appendPath(NBXWString& path, const NBXWString& component) {
  if (path.isEmpty()) {
    path = component;
    return;
  }
  if (!endsWithSeparator(path)) path.append(kSeparator);
  path.append(component);
}

NBXWString NBXFile::getFileName(const NBXWString& path) {
  if (path.isEmpty()) return NBXWString(L".");
  int32_t last = path.lastIndexOf(kSeparator, -1);
  if (last <= 0) return path;
  // A trailing "\" stays with the name: for "a\b\" last is 3 and previous is 1, so the result is
  // the two characters from index 2, "b\".
  if (last == path.length() - 1) {
    int32_t previous = path.lastIndexOf(kSeparator, last - 1);
    return previous > 0 ? path.substring(previous + 1, path.length() - previous - 1) : path;
  }
  return path.substring(last + 1, path.length() - last - 1);
}

NBXWString NBXFile::getParent(const NBXWString& path) {
  int32_t last = path.lastIndexOf(kSeparator, -1);
  if (last < 0) return NBXWString(L".");
  if (last == 0) return NBXWString(L"\\");
  return path.substring(0, last);
}

NBXString NBXFile::getExtension(const NBXWString& path) {
  NBXWString name = getFileName(path);
  // Only the last dot counts: "a\b.tar.gz" has the extension "gz" and, in getBaseName, the base
  // name "b.tar".
  int32_t dot = extensionDot(name);
  if (dot < 0) return NBXString();
  return name.substring(dot + 1, name.length() - dot - 1).toString();
}

NBXWString NBXFile::getBaseName(const NBXWString& path) {
  NBXWString name = getFileName(path);
  int32_t dot = extensionDot(name);
  return dot < 0 ? name : name.substring(0, dot);
}

bool NBXFile::isAbsolute(const NBXWString& path) {
  if (!path.isEmpty() && path.charAt(0) == kSeparator) return true;
  if (path.length() < 3) return false;
  wchar_t drive = path.charAt(0);
  bool letter = (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  return letter && path.charAt(1) == L':';
}

NBXWString NBXFile::createTempFileName(const NBXWString& prefix) {
  wchar_t directory[kTempPathUnits];
  DWORD length = GetTempPathW(kTempPathUnits, directory);
  // On success the length excludes the closing NUL; when the buffer is too small it is the size
  // needed, which is above kTempPathUnits, and directory holds no usable path.
  if (length == 0 || length > kTempPathUnits) return NBXWString();
  wchar_t name[MAX_PATH];
  // The 0 lets the system choose a unique number and create the file at once, which reserves the
  // name. Removing the file is left to the caller.
  if (GetTempFileNameW(directory, prefix.c_str(), 0, name) == 0) return NBXWString();
  return NBXWString(name);
}

NBXWString NBXFile::findInPath(const NBXWString& searchList, const NBXWString& name) {
  NBXWString fileName = makePath(name);
  // An absolute name is tested as it stands and the search list is not consulted.
  if (isAbsolute(fileName)) return NBXFile(fileName).exists() ? fileName : NBXWString();
  // An empty list searches the current directory, so "x.dll" is found as ".\x.dll".
  NBXWString list = searchList.isEmpty() ? NBXWString(L".") : searchList;
  NBXWStringTokenizer entries(list, NBXWString(L";"), false);
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    NBXWString candidate = makePath(*entry);
    if (candidate.isEmpty()) candidate = fileName;
    else appendPath(candidate, fileName);
    if (NBXFile(candidate).exists()) return candidate;
  }
  return NBXWString();
}

bool NBXFile::listFiles(const NBXWString& directory, std::vector<NBXWString>& files) {
  files.clear();
  // The queue makes the walk breadth first: subdirectories join at the back and are read after
  // those already waiting.
  std::deque<NBXWString> directories{directory};
  while (!directories.empty()) {
    NBXWString current = directories.front();
    directories.pop_front();
    NBXWString pattern = current;
    pattern.append(L"\\*");
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      // In a do-while loop continue goes on to the FindNextFileW condition, so the search still
      // advances. Queuing "." or ".." would make the walk visit the same directories without end.
      if (isDotEntry(entry.cFileName)) continue;
      NBXWString found = current;
      found.append(kSeparator);
      found.append(entry.cFileName);
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(found);
      else if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) directories.push_back(found);
    } while (FindNextFileW(search, &entry));
    // Read before FindClose, which may change the thread's last error. Only ERROR_NO_MORE_FILES
    // means the directory was listed to its end.
    DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) return false;
  }
  return true;
}
