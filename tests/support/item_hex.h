// Stream items as hex text (the form of hexOf), so that a table of expected
// stream bodies reads item by item:
//
//   EXPECT_EQ(bodyHex(command), items({kMarker, stringItem("Text"), uint8Item(1)}));
//
// Texts are taken as one byte a character, the UTF-16 unit's high byte 0.
#ifndef TESTS_SUPPORT_ITEM_HEX_H
#define TESTS_SUPPORT_ITEM_HEX_H

#include "object/root/persistent.h"
#include "tests/support/bytes.h"
#include "tests/support/stream_bytes.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// The object-body marker.
inline const std::string kMarker = "DA 0F";

inline std::string numberItem(uint8_t type, uint64_t value, int size) {
  Bytes bytes = {0xDA, type};
  for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return hexOf(bytes);
}

inline std::string int8Item(int8_t value) { return numberItem(0x01, static_cast<uint8_t>(value), 1); }
inline std::string uint8Item(uint8_t value) { return numberItem(0x02, value, 1); }
inline std::string int32Item(int32_t value) { return numberItem(0x05, static_cast<uint32_t>(value), 4); }
inline std::string uint32Item(uint32_t value) { return numberItem(0x06, value, 4); }
inline std::string int64Item(int64_t value) { return numberItem(0x07, static_cast<uint64_t>(value), 8); }

// A string item, type 11 unless another is given (14 for a wide string).
inline std::string stringItem(const std::string& text, uint8_t type = 0x0B) {
  Bytes bytes = {0xDA, type};
  const uint32_t count = static_cast<uint32_t>(text.size());
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(count >> shift));
  for (char c : text) {
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(c));
  }
  return hexOf(bytes);
}

// The header of an object item that brings a new object of the class, whose
// body follows.
inline std::string newObjectItem(const std::string& className) {
  Bytes bytes = {0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0,
                 static_cast<uint8_t>(className.size())};
  bytes.insert(bytes.end(), className.begin(), className.end());
  return hexOf(bytes);
}

inline const std::string kNullObjectItem = "DA 0C 00 00 00 00";

// The items joined by single spaces.
inline std::string items(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

// The body that object's write puts on a fresh stream.
inline std::string bodyHex(const NBXPersistent& object) {
  return hexOf(writtenForm(object));
}

// Bytes of hex text in the form of hexOf.
inline Bytes bytesOfHex(const std::string& hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

#endif
