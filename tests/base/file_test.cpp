/*
 * Covers NBXFile both as a set of path functions that work on text and as a view of files on disk.
 * Slashes are turned into backslashes when a path is made, so results are compared in that form. A
 * file object reads its status on first use and keeps it, and a copy starts without it. The tests
 * that need real files build them in a TempFolder, then check status, reports, path search and
 * recursive listing.
 */
#include "base/file.h"

#include "system/time/timestamp.h"

#include "tests/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring wide(const NBXWString& text) { return std::wstring(text.c_str(), text.length()); }

NBXWString w(const std::wstring& text) { return NBXWString(text.c_str()); }

TEST(FileTest, SlashesBecomeBackslashes) {
  EXPECT_EQ(wide(NBXFile(NBXWString(L"C:/tmp/x.log")).getPath()), L"C:\\tmp\\x.log");
  EXPECT_EQ(wide(NBXFile::makePath(NBXWString(L"a/b\\c/"))), L"a\\b\\c\\");
}

// A backslash at the very start or end does not separate a file name, so "a\b\" gives "b\" and
// "\x" stays whole. The parent is cut at the last backslash wherever it stands, giving "a\b" and
// "\"; a path without one has the parent ".". Name and parent therefore do not always join to the
// original path.
TEST(FileTest, PathSplitting) {
  struct Case {
    const wchar_t* path;
    const wchar_t* fileName;
    const wchar_t* parent;
    const char* extension;
    const wchar_t* baseName;
  } cases[] = {
      {L"", L".", L".", "", L"."},
      {L"\\x", L"\\x", L"\\", "", L"\\x"},
      {L"x", L"x", L".", "", L"x"},
      {L"a\\b.txt", L"b.txt", L"a", "txt", L"b"},
      {L"a\\b\\", L"b\\", L"a\\b", "", L"b\\"},
      {L"\\b\\", L"\\b\\", L"\\b", "", L"\\b\\"},
      {L"C:\\x", L"x", L"C:", "", L"x"},
      {L"x\\file.tar.gz", L"file.tar.gz", L"x", "gz", L"file.tar"},
      {L"x\\.profile", L".profile", L"x", "", L".profile"},
      {L"x\\file.", L"file.", L"x", "", L"file"},
      {L"d.ir\\name", L"name", L"d.ir", "", L"name"},
  };
  for (const Case& c : cases) {
    NBXWString path(c.path);
    SCOPED_TRACE(testing::Message() << "path " << path);
    EXPECT_EQ(wide(NBXFile::getFileName(path)), c.fileName);
    EXPECT_EQ(wide(NBXFile::getParent(path)), c.parent);
    EXPECT_STREQ(NBXFile::getExtension(path).c_str(), c.extension);
    // The extension follows the last dot of the file name, so the dot in "d.ir" does not count. A
    // leading dot belongs to the name, while a trailing dot gives an empty extension and is cut
    // from the base name.
    EXPECT_EQ(wide(NBXFile::getBaseName(path)), c.baseName);
  }
}

// A drive needs a letter, a colon and at least one more character: "c:x" passes, but "C:" and
// "1:\x" do not.
TEST(FileTest, IsAbsolute) {
  struct Case {
    const wchar_t* path;
    bool absolute;
  } cases[] = {{L"\\x", true}, {L"c:x", true}, {L"C:\\", true}, {L"C:", false},
               {L"x\\y", false}, {L"", false}, {L"1:\\x", false}};
  for (const Case& c : cases)
    EXPECT_EQ(NBXFile::isAbsolute(NBXWString(c.path)), c.absolute) << NBXWString(c.path);
}

TEST(FileTest, AppendPath) {
  struct Case {
    const wchar_t* path;
    const wchar_t* joined;
  } cases[] = {{L"C:\\logs\\", L"C:\\logs\\a.txt"}, {L"C:\\logs", L"C:\\logs\\a.txt"}, {L"", L"a.txt"}};
  for (const Case& c : cases) {
    NBXWString path(c.path);
    // Changes path in place and adds a backslash only if the path is neither empty nor already
    // ends in one.
    NBXFile::appendPath(path, NBXWString(L"a.txt"));
    EXPECT_EQ(wide(path), c.joined);
  }
}

TEST(FileTest, StatusOfAFileIsReadOnceAndKept) {
  TempFolder folder;
  NBXFile file(w(folder.at(L"late.txt")));
  EXPECT_FALSE(file.exists());
  EXPECT_EQ(file.getSize(), 0);
  EXPECT_EQ(file.getLastModificationTime().getYear(), 0);
  // The file appears after the first query, so the kept answer still says it is missing.
  folder.makeFile(L"late.txt", "12345");
  EXPECT_FALSE(file.exists());
  EXPECT_EQ(file.getSize(), 0);

  // The copy takes the path but not the status, which makes it the way to look at the disk again.
  NBXFile fresh(file);
  EXPECT_TRUE(fresh.exists());
  EXPECT_EQ(fresh.getSize(), 5);
  EXPECT_TRUE(fresh.isRegularFile());
  EXPECT_FALSE(fresh.isDirectory());
  EXPECT_TRUE(fresh.isReadable());
  EXPECT_TRUE(fresh.isWriteable());
  EXPECT_GE(fresh.getLastModificationTime().getYear(), 2020);
}

TEST(FileTest, Directories) {
  TempFolder folder;
  NBXFile directory(w(folder.path()));
  EXPECT_TRUE(directory.exists());
  EXPECT_TRUE(directory.isDirectory());
  EXPECT_FALSE(directory.isRegularFile());
}

TEST(FileTest, PrintStatus) {
  TempFolder folder;
  std::ostringstream missing;
  NBXFile(w(folder.at(L"none"))).printStatus(missing);
  EXPECT_EQ(missing.str(), std::string("FileStatus(") +
                               NBXWString(folder.at(L"none").c_str()).toString().c_str() +
                               ")\n  File not found\n");

  folder.makeFile(L"f.txt", "abc");
  NBXFile file(w(folder.at(L"f.txt")));
  std::ostringstream report;
  file.printStatus(report);
  // The times come from the same object that printed the report. Its status is kept, so they match
  // even if the file is touched in between.
  std::string expected = "FileStatus(" + std::string(file.getPath().toString().c_str()) + ")\n" +
                         "  isRegularFile=1\n  isDirectory  =0\n  isReadable   =1\n"
                         "  isWriteable  =1\n  isOwner      =0\n  isMyGroup    =0\n"
                         "  getSize      =3\n"
                         "  getLastAccessTime      =" +
                         file.getLastAccessTime().toString().c_str() +
                         "\n  getLastModificationTime=" +
                         file.getLastModificationTime().toString().c_str() + "\n";
  EXPECT_EQ(report.str(), expected);
}

TEST(FileTest, CreateTempFileNameMakesAnEmptyFile) {
  NBXWString name = NBXFile::createTempFileName(NBXWString(L"nbx"));
  ASSERT_FALSE(name.isEmpty());
  NBXFile file(name);
  EXPECT_TRUE(file.exists());
  EXPECT_EQ(file.getSize(), 0);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(wide(NBXFile::getFileName(name)).rfind(L"nbx", 0), 0u);
  // The name comes with a real file on disk, which the caller has to delete.
  DeleteFileW(name.c_str());
}

TEST(FileTest, FindInPathTriesEntriesInOrder) {
  TempFolder folder;
  folder.makeFolder(L"a");
  folder.makeFolder(L"b");
  folder.makeFile(L"b\\name");
  // The empty entry between the semicolons is legal and does not end the search before b.
  NBXWString list = w(folder.at(L"a") + L";;" + folder.at(L"b"));
  EXPECT_EQ(wide(NBXFile::findInPath(list, NBXWString(L"name"))), folder.at(L"b\\name"));

  // With the file now in both folders, the earlier entry wins.
  folder.makeFile(L"a\\name");
  EXPECT_EQ(wide(NBXFile::findInPath(list, NBXWString(L"name"))), folder.at(L"a\\name"));
  EXPECT_TRUE(NBXFile::findInPath(list, NBXWString(L"other")).isEmpty());

  // An absolute name is taken as it is, the list not consulted.
  NBXWString absolute = w(folder.at(L"b/name"));
  EXPECT_EQ(wide(NBXFile::findInPath(NBXWString(), absolute)), folder.at(L"b\\name"));
  EXPECT_TRUE(NBXFile::findInPath(list, w(folder.at(L"missing"))).isEmpty());
}

TEST(FileTest, FindInPathEmptyEntryMeansTheNameItself) {
  TempFolder folder;
  folder.makeFile(L"here");
  // A relative name resolves against the current directory.
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(folder.path().c_str());
  // An empty entry tries the bare name and returns it unchanged, whereas a wholly empty list
  // searches "." and returns the name with that prefix.
  EXPECT_EQ(wide(NBXFile::findInPath(NBXWString(L"nowhere;;x"), NBXWString(L"here"))), L"here");
  EXPECT_EQ(wide(NBXFile::findInPath(NBXWString(), NBXWString(L"here"))), L".\\here");
  // The current directory belongs to the whole process, and Windows will not remove a folder while
  // it is current, so this must happen before folder is destroyed.
  SetCurrentDirectoryW(previous);
}

TEST(FileTest, ListFilesIsBreadthFirst) {
  TempFolder folder;
  folder.makeFolder(L"sub");
  folder.makeFolder(L"sub\\deeper");
  folder.makeFile(L"sub\\deeper\\c");
  folder.makeFile(L"sub\\b");
  folder.makeFile(L"a");
  std::vector<NBXWString> files;
  ASSERT_TRUE(NBXFile::listFiles(w(folder.path()), files));
  std::vector<std::wstring> names;
  for (const NBXWString& file : files) names.push_back(wide(file));
  // Files of a level come before those of deeper levels, and folders themselves are not listed.
  // With one file per level, the expected order does not depend on how the system orders entries
  // within a folder.
  EXPECT_EQ(names, (std::vector<std::wstring>{folder.at(L"a"), folder.at(L"sub\\b"),
                                               folder.at(L"sub\\deeper\\c")}));
}

TEST(FileTest, ListFilesOfAMissingDirectory) {
  TempFolder folder;
  // The old entry shows that the output is cleared even when the listing fails.
  std::vector<NBXWString> files{NBXWString(L"stale")};
  EXPECT_FALSE(NBXFile::listFiles(w(folder.at(L"missing")), files));
  EXPECT_TRUE(files.empty());
}

}  // namespace
