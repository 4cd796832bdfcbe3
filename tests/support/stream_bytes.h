// Test helpers for stream forms: the bytes a write puts out, a value read
// back from bytes, and the failure a read of bytes raises.
#ifndef TESTS_SUPPORT_STREAM_BYTES_H
#define TESTS_SUPPORT_STREAM_BYTES_H

#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/support/bytes.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The bytes that write puts on a fresh output stream.
inline Bytes written(const std::function<void(NBXPersistentOutputStream&)>& write) {
  NBXPersistentOutputStreamBuffer out;
  write(out);
  return bytesOf(out.getBuffer());
}

// The bytes of value's stream form (its write) on a fresh output stream.
template <class T>
Bytes writtenForm(const T& value) {
  return written([&](NBXPersistentOutputStream& out) { value.write(out); });
}

// Reads value's stream form (its read) from bytes; the read takes them all.
template <class T>
void readInto(const Bytes& bytes, T& value) {
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  value.read(in);
  EXPECT_EQ(in.getRemaining(), 0);
}

// The text of the read failure that read raises on bytes, or "" when it
// raises none.
inline std::string readFailure(const Bytes& bytes,
                               const std::function<void(NBXPersistentInputStream&)>& read) {
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  return failureOf<NBXPersistentReadException>([&] { read(in); });
}

#endif
