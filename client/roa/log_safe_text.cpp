/*
 * Copies a text byte by byte, escaping those that could disturb a log line.
 */
#include "client/roa/log_safe_text.h"

#include <string>

NBXString qvLogSafeText(const NBXString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string safe;
  for (int32_t i = 0; i < text.length(); ++i) {
    // Unsigned, so bytes from 128 up do not count as below 32.
    const auto byte = static_cast<unsigned char>(text.c_str()[i]);
    if (byte == '\\') {
      safe += "\\\\";
    } else if (byte < 32 || byte == 127) {
      safe += "\\x";
      // A line feed, 10, gives digits 0 and A, so \x0A.
      safe += kHex[byte >> 4];
      safe += kHex[byte & 15];
    } else {
      safe += static_cast<char>(byte);
    }
  }
  return NBXString(safe.data(), static_cast<int32_t>(safe.size()));
}
