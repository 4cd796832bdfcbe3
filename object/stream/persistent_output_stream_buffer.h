// NBXPersistentOutputStreamBuffer: writes a payload into an NBXBuffer.
//
//   NBXPersistentOutputStreamBuffer out;
//   out.setVersion(serverVersion);
//   out.writeObject(action);
//   NBXBuffer payload = out.getBuffer();  // shares the bytes
//   send(out.takeBuffer());                // or hands them over
//
// Items are staged in a window inside the stream and move to the buffer
// when the window is full or the buffer is asked for, so a payload of up to
// kStagingSize bytes costs one heap allocation, the buffer's own.
//
// One thread writes one stream.
#ifndef OBJECT_STREAM_PERSISTENT_OUTPUT_STREAM_BUFFER_H
#define OBJECT_STREAM_PERSISTENT_OUTPUT_STREAM_BUFFER_H

#include "base/buffer.h"
#include "object/stream/persistent_output_stream.h"

class NBXPersistentOutputStreamBuffer : public NBXPersistentOutputStream {
public:
  static constexpr int kStagingSize = 4096;

  NBXPersistentOutputStreamBuffer();

  // Appends count bytes; a count of 0 or less writes nothing.
  void write(const void* source, int count) override;

  // Every byte written so far.
  const NBXBuffer& getBuffer() const;
  // The same, handed over without a copy (the way to send a finished
  // payload); the stream goes on with an empty buffer and its object numbers.
  NBXBuffer takeBuffer();

private:
  // Moves the staged bytes not yet in the buffer there.
  void settle() const;

  mutable NBXBuffer buffer_;
  // The staged bytes before this are in buffer_ already.
  mutable const uint8_t* settled_;
  uint8_t staging_[kStagingSize];
};

#endif
