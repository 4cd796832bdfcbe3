// The process-wide side of the error log, in a program of its own: nothing
// may have reported before these tests run.
#include "system/log/err_log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::wstring logFolder() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + L"nbx_errlog_fallback_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(GetTickCount64());
}

std::string readFile(const std::wstring& path) {
  std::ifstream in(path.c_str());  // text mode: the log is a text file
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ErrLogFallbackTest, ReportsBeforeAnyModuleGoToTheUnknownModule) {
  const std::wstring folder = logFolder();
  CreateDirectoryW(folder.c_str(), nullptr);
  _wputenv_s(L"NBX_LOGDIR", folder.c_str());

  NBXErrLog* fallback = NBXErrLog::instance();
  EXPECT_STREQ(fallback->getName().c_str(), "-unknown-");
  fallback->setLocation(nullptr, nullptr, 0).error() << "early report" << std::endl;
  EXPECT_NE(readFile(folder + L"\\-unknown-.txt").find("\n early report\n"), std::string::npos);

  // A module made now becomes current; the fallback never does.
  NBXErrLog* module = new NBXErrLog("Valmora6", false);
  EXPECT_EQ(NBXErrLog::instance(), module);
  NBXErrLog::destroyInstance();
  EXPECT_EQ(NBXErrLog::instance(), fallback);

  NBXErrLog* another = new NBXErrLog("another", false);
  delete another;  // deleting the current module clears it as well
  EXPECT_EQ(NBXErrLog::instance(), fallback);
  _wputenv_s(L"NBX_LOGDIR", L"");
}

}  // namespace
