// Helpers of the attribute tests: attributes held by shared pointers in
// tables of cases, texts of keys, and stream bodies as hex.
#ifndef TESTS_OBJECT_ATTRIBUTE_ATTRIBUTE_TEST_SUPPORT_H
#define TESTS_OBJECT_ATTRIBUTE_ATTRIBUTE_TEST_SUPPORT_H

#include "base/buffer.h"
#include "object/attribute/attribute.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "tests/support/bytes.h"
#include "tests/support/failure_text.h"
#include "tests/support/stream_bytes.h"
#include "tests/support/text_of.h"

#include <memory>
#include <string>

using Attribute = std::shared_ptr<NBXAttribute>;

inline std::string keyText(const NBXKey& key) { return printed(key); }

inline std::string hex(const NBXBuffer& buffer) { return hexOf(bytesOf(buffer)); }

// The key's bytes as hex, the bytes that print hides included.
inline std::string keyHex(const NBXKey& key) { return hexOf(bytesOf(key)); }

inline NBXBuffer bodyOf(const NBXPersistent& object) { return bufferOf(writtenForm(object)); }

// Reads a body into target.
inline void readBody(const NBXBuffer& body, NBXPersistent& target) {
  NBXPersistentInputStreamBuffer in(body);
  target.read(in);
}

#endif
