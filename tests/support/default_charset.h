// A fixture for tests that set the process default charset: it puts the
// real one back after each test.
#ifndef TESTS_SUPPORT_DEFAULT_CHARSET_H
#define TESTS_SUPPORT_DEFAULT_CHARSET_H

#include "base/charset.h"

#include <gtest/gtest.h>

#include <cstdint>

class CharsetDefaultTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = NBXCharset::getDefault(); }
  void TearDown() override { NBXCharset::setDefaultForTest(saved_); }

private:
  uint32_t saved_ = 0;
};

#endif
