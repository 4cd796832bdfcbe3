// The base of fixtures that use FD requests and handlers on the test's
// thread: each test starts and ends with the thread holding no FD registry
// (no requests queued and no default handler left by another test), and runs
// under a watchdog. The registry is released after the fixture's own
// members are gone.
//
//   class SocketTest : public FDTest { ... };
//   class KindTest : public FDTestOf<::testing::TestWithParam<Kind>> { ... };
#ifndef TESTS_SUPPORT_FD_TEST_H
#define TESTS_SUPPORT_FD_TEST_H

#include "system/fd/fd_handler.h"

#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

template <class Base>
class FDTestOf : public Base {
protected:
  FDTestOf() { NBXFDHandler::releaseThreadRegistry(); }
  ~FDTestOf() override { NBXFDHandler::releaseThreadRegistry(); }

  Watchdog watchdog_;
};

using FDTest = FDTestOf<::testing::Test>;

#endif
