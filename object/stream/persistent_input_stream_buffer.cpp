#include "object/stream/persistent_input_stream_buffer.h"

#include <cstring>

NBXPersistentInputStreamBuffer::NBXPersistentInputStreamBuffer(const NBXBuffer& buffer)
    : buffer_(buffer) {}

int64_t NBXPersistentInputStreamBuffer::getRemaining() const {
  return static_cast<int64_t>(buffer_.getSize()) - position_;
}

void NBXPersistentInputStreamBuffer::read(void* destination, int count) {
  if (count > 0) {
    if (count > getRemaining()) fail("Incorrect data length");
    std::memcpy(destination, buffer_.getData() + position_, static_cast<size_t>(count));
    position_ += count;
  } else if (count < 0) {
    // -count in 64 bits: the most negative int has no positive counterpart.
    const int64_t back = -static_cast<int64_t>(count);
    if (back > position_) fail("Incorrect data length");
    position_ -= back;
  }
}
