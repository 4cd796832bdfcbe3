/*
 * Collects the payload in staging_ and moves it to buffer_ in larger pieces. The window lies in
 * staging_, and settled_ separates the staged bytes already copied from those still to copy.
 */
#include "object/stream/persistent_output_stream_buffer.h"

#include <cstring>
#include <utility>

NBXPersistentOutputStreamBuffer::NBXPersistentOutputStreamBuffer() : settled_(staging_) {
  setWindow(staging_, staging_ + kStagingSize);
}

void NBXPersistentOutputStreamBuffer::settle() const {
  const uint8_t* staged = getWindowNext();
  const auto count = static_cast<int32_t>(staged - settled_);
  // Into an empty buffer the bytes go as one block of their size.
  if (count > 0 && buffer_.isEmpty()) {
    buffer_.assign(settled_, count);
  } else if (count > 0) {
    buffer_.append(settled_, count);
  }
  // The window stays where it is: after 10 settled bytes and 6 more, the next call moves just
  // those 6.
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
  // Staged bytes came earlier, so they must reach buffer_ before these.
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
