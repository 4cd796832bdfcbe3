// Every COM test program: COM on the test thread, and the program as the
// module whose type library the objects answer from (with no classes of
// its own unless a test names them).
#include "com/framework/module.h"

#include "qvvm6.h"

#include <gtest/gtest.h>

namespace {

class ComEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComModule::instance().init(GetModuleHandleW(nullptr), nullptr, 0, LIBID_QVVM6Lib);
  }
  void TearDown() override {
    ComModule::instance().term();
    CoUninitialize();
  }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace
