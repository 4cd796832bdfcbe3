// The error-log module "Valmora6" of the first title manager, made once
// even when managers are made on several threads at the same moment. A
// program of its own: no manager may exist before this test.
#include "com/framework/object.h"
#include "com/objects/title_manager.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ModuleLogTest, ManagersMadeAtOnceMakeOneModule) {
  Watchdog watchdog;
  TempFolder folder;
  _wputenv_s(L"NBX_LOGDIR", folder.path().c_str());
  constexpr int kThreads = 6;
  std::atomic<int> waiting{kThreads};
  std::atomic<int> created{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      --waiting;
      while (waiting > 0) std::this_thread::yield();
      {
        ComPtr<ComObject<CTitleManager>> manager;
        if (ComObject<CTitleManager>::create(manager) == S_OK) ++created;
      }
      CoUninitialize();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(created, kThreads);
  EXPECT_EQ(countOf(readFile(folder.path() + L"\\Valmora6.txt"), "START Valmora6"), 1);
}

}  // namespace
