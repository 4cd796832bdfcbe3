// The stream form of NBXBuffer.
#include "base/buffer.h"

#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <limits>

void NBXBuffer::write(NBXPersistentOutputStream& out) const {
  const uint64_t size = getSize();
  if (size > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    throw NBXPersistentWriteException();
  out.writeUInt32(static_cast<uint32_t>(size));
  if (size > 0) out.writeBinary(getData(), static_cast<int>(size));
}

void NBXBuffer::read(NBXPersistentInputStream& in) {
  const uint32_t size = in.readUInt32();
  // The size comes from the peer: no room is made for bytes that are not there.
  if (size > in.getRemaining()) NBXPersistentInputStream::fail("Incorrect data length");
  uint8_t* bytes = resizeToFill(size);
  if (size > 0) in.readBinaryExact(bytes, static_cast<int>(size));
}
