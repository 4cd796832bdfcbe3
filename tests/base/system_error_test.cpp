/*
 * Checks how an error code becomes text: codes from 10000 to 11999 use fixed socket texts or their
 * decimal number, and other codes use the operating system's message or a hex form. System
 * messages are fetched at run time through systemText, so the expectations hold on any Windows
 * language. The last test sets the thread's error codes itself and reads them back as text.
 */
#include "base/system_error.h"

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The operating system's own text, which differs between Windows versions,
// Wine and languages; empty when it has none.
std::string systemText(DWORD code) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores the address of a buffer of its own here.
  // The pointer starts as null because a failing call need not set it, and LocalFree does nothing
  // with null.
  char* message = nullptr;
  // IGNORE_INSERTS is needed because no arguments are passed: placeholders such as %1 stay in the
  // text instead of being looked up.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&message),
      0, nullptr);
  std::string text = length > 0 ? std::string(message, length) : std::string();
  LocalFree(message);
  return text;
}

std::string text(uint32_t code) { return NBXSystemError::getText(code).c_str(); }

TEST(SystemErrorTest, SocketCodesHaveTheSystemsOwnTexts) {
  struct Case {
    uint32_t code;
    const char* text;
  } cases[] = {
      {10004, "Interrupted function call"},
      {10049, "Can't assign requested address"},
      {10060, "Connection timed out"},
      {10061, "Connection refused"},
      {10112, "REFUSED"},
      {11005, "at least one Reserve has arrived"},
      {11013, "problem with some part of the filterspec or providerspecif"},
      {11015, "general error"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.code), c.text) << c.code;
}

TEST(SystemErrorTest, SocketCodesWithoutATextGiveTheirNumber) {
  // Both ends of the socket range are among these codes. The number is given in decimal here,
  // unlike the hex form for unknown codes outside the range.
  for (uint32_t code : {10000u, 10072u, 10090u, 10108u, 10109u, 11999u}) {
    EXPECT_EQ(text(code), std::to_string(code));
  }
}

TEST(SystemErrorTest, OtherCodesGetTheOperatingSystemsText) {
  std::string expected = systemText(ERROR_FILE_NOT_FOUND);
  // With fewer than two characters the subtraction below would wrap around and substr would throw,
  // so the test stops here instead.
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(expected.substr(expected.size() - 2), "\r\n");
  EXPECT_EQ(text(ERROR_FILE_NOT_FOUND), expected);
}

TEST(SystemErrorTest, UnknownCodesAreNamedInHex) {
  // The expectation below holds only while the system has no message for this code. Bit 29 is set,
  // which Windows leaves to applications.
  ASSERT_TRUE(systemText(0xE0001234u).empty());
  EXPECT_EQ(text(0xE0001234u), "Unknown error 0xe0001234");
}

TEST(SystemErrorTest, TheSocketRangeEndsAt11999) {
  std::string expected = systemText(12000);
  // 12000 is 0x2ee0, padded to eight digits. Whether the system knows the code depends on the
  // installation, so both outcomes are accepted.
  EXPECT_EQ(text(12000), expected.empty() ? "Unknown error 0x00002ee0" : expected);
  EXPECT_EQ(text(9999), systemText(9999).empty() ? "Unknown error 0x0000270f" : systemText(9999));
}

TEST(SystemErrorTest, LastErrors) {
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(std::string(NBXSystemError::getLastErrorText().c_str()), systemText(ERROR_ACCESS_DENIED));
  WSASetLastError(WSAECONNREFUSED);
  // WSAECONNREFUSED is 10061, so this text comes from the socket table and not from the system.
  EXPECT_EQ(std::string(NBXSystemError::getLastSocketErrorText().c_str()), "Connection refused");
}

}  // namespace
