// NBXBuffer: the byte container of the system (packet payloads, socket
// reads and writes, buffer attributes).
//
// A buffer is a value whose copies share one counted block of bytes (one
// heap allocation, header and bytes together; an empty buffer that never
// needed room has none); the block is copied only when one of the sharers
// changes it, so handing a payload from the stream writer to the socket
// costs one atomic increment:
//
//   NBXBuffer payload = writer.getBuffer();  // shares
//   payload.setByte(0, 7);                   // now payload has its own bytes
//
// A pointer from getWritableData or a reference from the writable at() may
// be written until the bytes next move (a change that reallocates them, or
// an assignment); until then copies of the buffer take bytes of their own,
// so such a write never shows in another copy.
//
// Byte indexes and counts are signed 32-bit; a negative count or length is
// refused with NBXIllegalArgumentException. Sizes are unsigned 64-bit.
//
// Threads: the block's count is atomic, so copies of one buffer may live on
// different threads; one NBXBuffer object is used by one thread at a time.
//
// Members in other files: buffer_stream.cpp (the stream form).
#ifndef BASE_BUFFER_H
#define BASE_BUFFER_H

#include <cstdint>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;
class NBXString;

class NBXBuffer {
public:
  NBXBuffer();
  // The string's bytes, without a terminator.
  explicit NBXBuffer(const NBXString& text);
  NBXBuffer(const void* data, int32_t length);
  // size zero bytes.
  explicit NBXBuffer(uint64_t size);
  NBXBuffer(const NBXBuffer& other);
  NBXBuffer& operator=(const NBXBuffer& other);
  // Takes other's bytes without touching their count; other is left empty.
  NBXBuffer(NBXBuffer&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  NBXBuffer& operator=(NBXBuffer&& other) noexcept;
  virtual ~NBXBuffer();

  uint64_t getSize() const;
  bool isEmpty() const { return getSize() == 0; }
  // Null when the buffer is empty.
  const uint8_t* getData() const;
  uint8_t* getWritableData();

  // Out of range: NBXRangeException(index, 0, size).
  uint8_t& at(int32_t index);
  uint8_t at(int32_t index) const;
  void setByte(int32_t index, uint8_t byte);

  void append(uint8_t byte);
  void append(const void* data, int32_t length);
  NBXBuffer& operator<<(uint8_t byte);
  void appendBuffer(const NBXBuffer& other);
  // index 0 to size; index size appends.
  void insert(int32_t index, const void* data, int32_t length);
  // A count of 0 does nothing, whatever the index.
  void erase(int32_t index, int32_t count);
  void assign(const void* data, int32_t length);
  // Growth appends zero bytes, shrinking cuts.
  void resize(uint64_t size);
  // resize, then the bytes for one writer that fills them at once, before
  // the buffer is next copied or changed; null for size 0. Unlike
  // getWritableData, it leaves the buffer free to share its bytes later.
  uint8_t* resizeToFill(uint64_t size);
  void reserve(uint64_t capacity);
  // Keeps the size, every byte zero.
  void clearBytes();
  // Copies min(n, size) bytes to destination and returns that count.
  uint64_t copyOut(void* destination, uint64_t n) const;

  bool operator==(const NBXBuffer& other) const;
  bool operator!=(const NBXBuffer& other) const { return !(*this == other); }

  // "[" the bytes as upper-case hex, a blank between groups of four, "]".
  void print(std::ostream& out) const;

  // A uint32 item with the size, then, unless it is 0, a binary item of
  // exactly that many bytes. (The stream operators and the buffer attribute
  // use a single binary item instead.)
  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

  // RFC 4648 base64 with "=" padding; urlSafe uses "-" and "_" for 62, 63.
  NBXString toBase64(bool urlSafe = false) const;
  // Decodes the standard alphabet up to the end, the first "=" or the first
  // other character; never fails.
  static NBXBuffer fromBase64(const NBXString& text);
  // Letters, digits, "+" and "/".
  static bool isBase64Char(uint8_t c);
  // 0 to 63 for a character of the standard alphabet, -1 for any other.
  static int base64Value(uint8_t c);

private:
  struct Block;

  void release();
  bool isShared() const;
  // Makes this buffer the only user of a block with room for capacity
  // bytes, keeping the bytes up to that; amortised growth takes half as
  // much again as the old room.
  void makeRoom(uint64_t capacity, bool amortised);
  // Makes this buffer the only user of its block, keeping or dropping the bytes.
  void detach(bool keep);
  uint8_t& writableByte(int32_t index);
  void checkIndex(int32_t index) const;
  // True when data points into this buffer's bytes.
  bool holds(const void* data) const;
  void insertBytes(uint64_t position, const void* data, int32_t length);

  // Null while the buffer is empty and has never needed room.
  Block* block_;
};

#endif
