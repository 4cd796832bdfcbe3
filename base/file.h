// NBXFile: one file-system entry named by a wide Windows path, and the path
// operations of the system (split, join, search, list) with "\" as separator.
//
//   NBXFile log(L"C:/Log/Morvane/Valmora6.txt");   // holds C:\Log\Morvane\Valmora6.txt
//   if (log.getSize() >= limit) ...
//
// The entry's status is read once, on the first question that needs it, and
// never refreshed: make a new NBXFile to see later changes. Nothing here
// throws or logs; failures answer empty paths, 0, false or a zero timestamp.
// An NBXFile object is used by one thread at a time.
#ifndef BASE_FILE_H
#define BASE_FILE_H

#include "base/string.h"
#include "base/wstring.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class NBXTimestamp;  // system/time/timestamp.h, for the callers of the two times
struct _stat64;

class NBXFile {
public:
  explicit NBXFile(const NBXWString& path);
  NBXFile(const NBXFile& other);
  NBXFile& operator=(const NBXFile& other);
  ~NBXFile();

  NBXWString getPath() const { return path_; }

  bool exists() const;
  // Bytes; 0 when the entry does not exist.
  int64_t getSize() const;
  bool isDirectory() const;
  bool isRegularFile() const;
  // Zero timestamps when the entry does not exist.
  NBXTimestamp getLastAccessTime() const;
  NBXTimestamp getLastModificationTime() const;

  bool isReadable() const;
  bool isWriteable() const;
  // Windows has no execute permission of its own: an existing entry may be run.
  bool isExecutable() const;
  // Windows has no owner or group in this sense; always false.
  bool isOwner() const { return false; }
  bool isMyGroup() const { return false; }
  bool isSymbolicLink() const { return false; }
  bool isSocket() const { return false; }

  // The path in the process default charset.
  void printName(std::ostream& out) const;
  // A readable multi-line report of the status.
  void printStatus(std::ostream& out) const;

  // "/" turned into "\".
  static NBXWString makePath(const NBXWString& path);
  static void makePathInPlace(NBXWString& path);
  // Appends component, with one "\" between unless path already ends with
  // one; an empty path becomes the component.
  static void appendPath(NBXWString& path, const NBXWString& component);
  // The part after the last "\" ("b\" for a\b\); "." for the empty path.
  static NBXWString getFileName(const NBXWString& path);
  // The part before the last "\" ("\" for \x, "." without a "\").
  static NBXWString getParent(const NBXWString& path);
  // What follows the last "." of the file name; a leading "." starts no extension.
  static NBXString getExtension(const NBXWString& path);
  // The file name without its extension.
  static NBXWString getBaseName(const NBXWString& path);
  // Starts with "\", or with a drive letter and ":" followed by more.
  static bool isAbsolute(const NBXWString& path);
  // A new empty file with a unique name in the temporary directory; empty on failure.
  static NBXWString createTempFileName(const NBXWString& prefix);
  // The first existing directory-of-searchList\name (entries separated by
  // ";", an empty entry meaning the name alone); empty when none exists.
  static NBXWString findInPath(const NBXWString& searchList, const NBXWString& name);
  // Every file below directory, breadth first; false when a directory
  // cannot be read (files is left with what was found). Directories that
  // are reparse points (junctions, links) are not entered, so a link back
  // up the tree cannot make the walk endless.
  static bool listFiles(const NBXWString& directory, std::vector<NBXWString>& files);

private:
  const struct _stat64* status() const;

  NBXWString path_;
  mutable std::unique_ptr<struct _stat64> status_;
  mutable bool statusFailed_ = false;
};

#endif
