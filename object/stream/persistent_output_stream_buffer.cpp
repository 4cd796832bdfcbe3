#include "object/stream/persistent_output_stream_buffer.h"

#include <cstring>
#include <utility>

NBXPersistentOutputStreamBuffer::NBXPersistentOutputStreamBuffer() : settled_(staging_) {
  setWindow(staging_, staging_ + kStagingSize);
}

void NBXPersistentOutputStreamBuffer::settle() const {
  const uint8_t* staged = getWindowNext();
  if (staged > settled_) buffer_.append(settled_, static_cast<int32_t>(staged - settled_));
  settled_ = staged;
}

const NBXBuffer& NBXPersistentOutputStreamBuffer::getBuffer() const {
  settle();
  return buffer_;
}

NBXBuffer NBXPersistentOutputStreamBuffer::takeBuffer() {
  settle();
  return std::move(buffer_);
}

void NBXPersistentOutputStreamBuffer::write(const void* source, int count) {
  if (count <= 0) return;
  settle();
  if (count < kStagingSize) {
    std::memcpy(staging_, source, static_cast<size_t>(count));
    setWindow(staging_ + count, staging_ + kStagingSize);
  } else {
    buffer_.append(source, count);
    setWindow(staging_, staging_ + kStagingSize);
  }
  settled_ = staging_;
}
