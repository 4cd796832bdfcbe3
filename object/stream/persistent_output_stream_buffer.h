// NBXPersistentOutputStreamBuffer: writes a payload into an NBXBuffer.
//
//   NBXPersistentOutputStreamBuffer out;
//   out.setVersion(serverVersion);
//   out.writeObject(action);
//   NBXBuffer payload = out.getBuffer();  // shares the bytes
//
// One thread writes one stream.
#ifndef OBJECT_STREAM_PERSISTENT_OUTPUT_STREAM_BUFFER_H
#define OBJECT_STREAM_PERSISTENT_OUTPUT_STREAM_BUFFER_H

#include "base/buffer.h"
#include "object/stream/persistent_output_stream.h"

class NBXPersistentOutputStreamBuffer : public NBXPersistentOutputStream {
public:
  NBXPersistentOutputStreamBuffer() = default;

  // Appends count bytes; a count of 0 or less writes nothing.
  void write(const void* source, int count) override;

  // Every byte written so far.
  const NBXBuffer& getBuffer() const { return buffer_; }

private:
  NBXBuffer buffer_;
};

#endif
