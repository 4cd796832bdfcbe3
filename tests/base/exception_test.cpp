/*
 * Checks the texts of the exception family, printed and through what(), and how long those texts
 * live. The general classes combine a fixed wording with an optional message or with index and
 * bounds, while NBXRunTimeException describes a Windows exception record. Each object owns its
 * text, so a copy survives its source and two exceptions can be read side by side.
 */
#include "base/exception.h"

#include "tests/support/text_of.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A null message counts as no message: the text ends after the fixed wording, without the comma.
TEST(ExceptionTest, GeneralTexts) {
  struct Case {
    // Held by pointer to the base, so different classes share one table without being sliced.
    std::shared_ptr<NBXException> exception;
    const char* text;
  } cases[] = {
      {std::make_shared<NBXNullPointerException>(), "Null pointer"},
      {std::make_shared<NBXNullPointerException>("abc"), "Null pointer to abc"},
      {std::make_shared<NBXIllegalStateException>("abc"), "Illegal State Exception, abc"},
      {std::make_shared<NBXIllegalStateException>(), "Illegal State Exception"},
      {std::make_shared<NBXIllegalArgumentException>(nullptr), "Illegal Argument Exception"},
      {std::make_shared<NBXIllegalArgumentException>("x"), "Illegal Argument Exception, x"},
      {std::make_shared<NBXRangeException>(5, 0, 3), "Index out of range (index=5, min=0, max=3)"},
      {std::make_shared<NBXRangeException>(-1, -5, 3), "Index out of range (index=-1, min=-5, max=3)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printed(*c.exception), c.text);
    EXPECT_STREQ(c.exception->what(), c.text);
  }
}

TEST(ExceptionTest, CopyOwnsItsText) {
  auto source = std::make_unique<NBXNullPointerException>("abc");
  NBXNullPointerException copy(*source);
  source.reset();
  // Read only after the source is gone, so a copy that borrowed the message would refer to freed
  // memory.
  EXPECT_STREQ(copy.what(), "Null pointer to abc");
}

TEST(ExceptionTest, EachExceptionKeepsItsOwnWhatText) {
  NBXIllegalStateException first("one");
  NBXIllegalStateException second("two");
  // Both pointers are fetched before either is compared. With a shared buffer the first would then
  // read "two".
  const char* firstText = first.what();
  const char* secondText = second.what();
  EXPECT_STREQ(firstText, "Illegal State Exception, one");
  EXPECT_STREQ(secondText, "Illegal State Exception, two");
}

TEST(ExceptionTest, WhatIsCutAtItsLimit) {
  std::string longMessage(20000, 'x');
  NBXIllegalArgumentException e(longMessage.c_str());
  // The limit counts characters without the terminator, and the fixed wording uses up part of it.
  EXPECT_EQ(std::string(e.what()).size(), NBXException::kMaxWhatLength);
}

TEST(ExceptionTest, CaughtAsTheFamily) {
  try {
    throw NBXRangeException(1, 2, 3);
  } catch (const NBXException& e) {
    EXPECT_STREQ(e.what(), "Index out of range (index=1, min=2, max=3)");
    return;
  }
  FAIL();
}

struct RunTimeCase {
  DWORD code;
  // Zero leaves CodeAddress out of the text; other values print as 16 hex digits, so 0x1234ABCD
  // gets eight leading zeros.
  uint64_t codeAddress;
  DWORD parameterCount;
  // Goes into the second parameter, where Windows puts the data address of an access violation;
  // the first tells the kind of access.
  uint64_t accessed;
  const char* text;
};

// Known codes print as a name, others as CODE and the number in lower-case hex.
TEST(ExceptionTest, RunTimeTexts) {
  const RunTimeCase cases[] = {
      {0xC0000094, 0x1234ABCD, 0, 0, "Runtime exception INT_DIVIDE_BY_ZERO CodeAddress=000000001234ABCD"},
      {0xE06D7363, 0, 0, 0, "Runtime exception CODE e06d7363"},
      {0xC000008C, 0, 0, 0, "Runtime exception ARRAY_BOUNDS_EXCEEDE"},
      {0xC06D007F, 0, 0, 0, "Runtime exception PROCEDURE_NOT_FOUND"},
      {0xC0000005, 0x10, 2, 0xDEAD0,
       "Runtime exception ACCESS_VIOLATION CodeAddress=0000000000000010 DataAddress=00000000000DEAD0"},
      // Without its second parameter an access violation names no address.
      {0xC0000005, 0x10, 1, 0xDEAD0, "Runtime exception ACCESS_VIOLATION CodeAddress=0000000000000010"},
      // Only access violations carry a data address.
      {0xC0000094, 0, 2, 0xDEAD0, "Runtime exception INT_DIVIDE_BY_ZERO"},
  };
  for (const RunTimeCase& c : cases) {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = c.code;
    record.ExceptionAddress = reinterpret_cast<void*>(c.codeAddress);
    record.NumberParameters = c.parameterCount;
    record.ExceptionInformation[1] = c.accessed;
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers = {&record, &context};
    EXPECT_EQ(printed(NBXRunTimeException(&pointers)), c.text) << std::hex << c.code;
  }
}

}  // namespace
