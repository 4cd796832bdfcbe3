// The process-wide side of the error log, in a program of its own: nothing
// may have reported before these tests run.
#include "system/log/err_log.h"

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrLogFallbackTest, ReportsBeforeAnyModuleGoToTheUnknownModule) {
  TempFolder folder;
  _wputenv_s(L"NBX_LOGDIR", folder.path().c_str());

  NBXErrLog* fallback = NBXErrLog::instance();
  EXPECT_STREQ(fallback->getName().c_str(), "-unknown-");
  fallback->setLocation(nullptr, nullptr, 0).error() << "early report" << std::endl;
  EXPECT_NE(readFile(folder.at(L"-unknown-.txt")).find("\n early report\n"), std::string::npos);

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
