// Helpers of the attribute tests: texts of keys and exceptions, and stream
// bodies as hex.
#ifndef TESTS_OBJECT_ATTRIBUTE_ATTRIBUTE_TEST_SUPPORT_H
#define TESTS_OBJECT_ATTRIBUTE_ATTRIBUTE_TEST_SUPPORT_H

#include "base/buffer.h"
#include "base/exception.h"
#include "object/attribute/attribute.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include <cstdio>
#include <sstream>
#include <string>

inline std::string keyText(const NBXKey& key) {
  std::ostringstream out;
  key.print(out);
  return out.str();
}

inline std::string printed(const NBXAttribute& attribute) {
  std::ostringstream out;
  out << attribute;
  return out.str();
}

// The what() text of the NBXException the action throws, or "no exception".
template <class Action>
std::string failureOf(Action action) {
  try {
    action();
  } catch (const NBXException& e) {
    return e.what();
  }
  return "no exception";
}

inline std::string hex(const NBXBuffer& buffer) {
  std::string text;
  char byte[4];
  for (uint64_t i = 0; i < buffer.getSize(); ++i) {
    std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", buffer.getData()[i]);
    text += byte;
  }
  return text;
}

// The key's bytes as hex, the bytes that print hides included.
inline std::string keyHex(const NBXKey& key) {
  std::string text;
  char byte[4];
  for (uint32_t i = 0; i < key.getLength(); ++i) {
    std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", key.byteAt(i));
    text += byte;
  }
  return text;
}

inline NBXBuffer bodyOf(const NBXPersistent& object) {
  NBXPersistentOutputStreamBuffer out;
  object.write(out);
  return out.getBuffer();
}

inline NBXBuffer bytesOf(std::initializer_list<uint8_t> bytes) {
  NBXBuffer buffer;
  for (uint8_t byte : bytes) buffer.append(byte);
  return buffer;
}

// Reads a body into target.
inline void readBody(const NBXBuffer& body, NBXPersistent& target) {
  NBXPersistentInputStreamBuffer in(body);
  target.read(in);
}

#endif
