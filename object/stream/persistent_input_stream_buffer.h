// NBXPersistentInputStreamBuffer: reads a payload held in an NBXBuffer.
//
// The stream shares the buffer's bytes (copy on write), so the caller may
// drop or change its own buffer while the stream reads. A read beyond the
// end, or a step back before the start, fails with "Incorrect data length"
// and leaves the position where it was.
//
//   NBXPersistentInputStreamBuffer in(payload);
//   in.setVersion(serverVersion);
//   QVAction* action = ...in.readObject()...;
//
// The whole buffer is the stream's window (see NBXPersistentInputStream), so
// the readers take items straight from the shared bytes.
//
// One thread reads one stream.
#ifndef OBJECT_STREAM_PERSISTENT_INPUT_STREAM_BUFFER_H
#define OBJECT_STREAM_PERSISTENT_INPUT_STREAM_BUFFER_H

#include "base/buffer.h"
#include "object/stream/persistent_input_stream.h"

class NBXPersistentInputStreamBuffer : public NBXPersistentInputStream {
public:
  explicit NBXPersistentInputStreamBuffer(const NBXBuffer& buffer);

  void read(void* destination, int count) override;
  int64_t getRemaining() const override;

  // Bytes from the start of the buffer.
  int64_t getPosition() const;

private:
  // Never changed, so the window into its bytes stays valid.
  const NBXBuffer buffer_;
};

#endif
