// Test helpers for stream forms: a buffer's bytes as a vector and back, the
// bytes a write puts out, and the failure a read of bytes raises.
#ifndef TESTS_SUPPORT_STREAM_BYTES_H
#define TESTS_SUPPORT_STREAM_BYTES_H

#include "base/buffer.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const NBXBuffer& buffer) {
  return Bytes(buffer.getData(), buffer.getData() + buffer.getSize());
}

inline NBXBuffer bufferOf(const Bytes& bytes) {
  return NBXBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The bytes that write puts on a fresh output stream.
inline Bytes written(const std::function<void(NBXPersistentOutputStream&)>& write) {
  NBXPersistentOutputStreamBuffer out;
  write(out);
  return bytesOf(out.getBuffer());
}

// The text of the read failure that read raises on bytes, or "no failure".
inline std::string readFailure(const Bytes& bytes,
                               const std::function<void(NBXPersistentInputStream&)>& read) {
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  try {
    read(in);
  } catch (const NBXPersistentReadException& e) {
    return e.what();
  }
  return "no failure";
}

#endif
