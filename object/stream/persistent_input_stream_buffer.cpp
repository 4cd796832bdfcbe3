/*
 * Serves a buffer held in memory as a persistent input stream by making all of it the window. The
 * window's start is the only read position, so items the base class takes inline and bytes copied
 * by read advance the same pointer.
 */
#include "object/stream/persistent_input_stream_buffer.h"

#include <cstring>

NBXPersistentInputStreamBuffer::NBXPersistentInputStreamBuffer(const NBXBuffer& buffer)
    : buffer_(buffer) {
  setWindow(buffer_.getData(), buffer_.getData() + buffer_.getSize());
}

int64_t NBXPersistentInputStreamBuffer::getRemaining() const {
  return getWindowEnd() - getWindowNext();
}

int64_t NBXPersistentInputStreamBuffer::getPosition() const {
  return getWindowNext() - buffer_.getData();
}

void NBXPersistentInputStreamBuffer::read(void* destination, int count) {
  if (count > 0) {
    if (count > getRemaining()) fail("Incorrect data length");
    std::memcpy(destination, getWindowNext(), static_cast<size_t>(count));
    setWindow(getWindowNext() + count, getWindowEnd());
  } else if (count < 0) {
    // -count in 64 bits: the most negative int has no positive counterpart.
    const int64_t back = -static_cast<int64_t>(count);
    // Stepping back ends at the buffer's start: at position 1, a count of -2 fails and the
    // position stays 1.
    if (back > getPosition()) fail("Incorrect data length");
    setWindow(getWindowNext() - back, getWindowEnd());
  }
}
