#include "object/stream/persistent_output_stream_buffer.h"

void NBXPersistentOutputStreamBuffer::write(const void* source, int count) {
  if (count > 0) buffer_.append(source, count);
}
