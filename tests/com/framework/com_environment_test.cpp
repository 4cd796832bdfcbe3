// COM on the test thread and the test module's object map, for every test
// of this program.
#include "tests/com/framework/fake_objects.h"

#include <gtest/gtest.h>

namespace {

class ComEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    initTestModule();
  }
  void TearDown() override {
    ComModule::instance().term();
    CoUninitialize();
  }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace
