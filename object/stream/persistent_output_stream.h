// NBXPersistentOutputStream: writes a payload as a sequence of typed items
// (see object/stream/persistent_item.h), and object graphs as object references.
//
// The first time an object is written the stream emits its registered class
// name and its body (NBXPersistent::write); every later time only the number
// it got when its body was complete, so objects nested in a body get the
// lower numbers. Objects are known by identity: never write an object that
// dies while the payload is written, a new one at its address would go out
// as a back-reference. The stream owns none of the objects it wrote.
//
//   NBXPersistentOutputStreamBuffer out;
//   out << 5 << NBXString("abc");
//   out.writeObject(action);
//   send(out.getBuffer());
//
// Bytes reach the derived stream through write, or, for a stream that
// offers a window of memory of its own (setWindow), are put straight into
// that window while they fit, so that a payload of small items costs no
// virtual call per item.
//
// A write that fails with NBXPersistentWriteException (an object whose class
// name is empty or longer than 65535 bytes, an object that refers back to
// itself while it is written) leaves a half-written item: the output must be
// discarded.
//
// One thread writes one stream.
//
// Members in other files: persistent_output_stream_objects.cpp (the object
// writer).
#ifndef OBJECT_STREAM_PERSISTENT_OUTPUT_STREAM_H
#define OBJECT_STREAM_PERSISTENT_OUTPUT_STREAM_H

#include "object/stream/object_number_map.h"
#include "object/stream/persistent_item.h"
#include "object/stream/persistent_stream.h"

#include <cstdint>
#include <cstring>

class NBXBuffer;
class NBXPersistent;
class NBXString;
class NBXWString;

class NBXPersistentOutputStream : public NBXPersistentStream {
public:
  NBXPersistentOutputStream() = default;

  // Appends count bytes of source.
  virtual void write(const void* source, int count) = 0;

  void writeInt8(char value) { writeFixed<1>(NBXPersistentItem::kInt8, static_cast<uint8_t>(value)); }
  void writeUInt8(unsigned char value) { writeFixed<1>(NBXPersistentItem::kUInt8, value); }
  void writeInt16(short value) {
    writeFixed<2>(NBXPersistentItem::kInt16, static_cast<uint16_t>(value));
  }
  void writeUInt16(unsigned short value) { writeFixed<2>(NBXPersistentItem::kUInt16, value); }
  void writeInt32(int value) {
    writeFixed<4>(NBXPersistentItem::kInt32, static_cast<uint32_t>(value));
  }
  void writeUInt32(unsigned int value) { writeFixed<4>(NBXPersistentItem::kUInt32, value); }
  void writeInt64(int64_t value) {
    writeFixed<8>(NBXPersistentItem::kInt64, static_cast<uint64_t>(value));
  }
  void writeUInt64(uint64_t value) { writeFixed<8>(NBXPersistentItem::kUInt64, value); }
  void writeFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeFixed<4>(NBXPersistentItem::kFloat, bits);
  }
  void writeDouble(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeFixed<8>(NBXPersistentItem::kDouble, bits);
  }
  // Type 11; the 8-bit text goes out as UTF-16 of the process default charset.
  void writeString(const NBXString& text);
  void writeString(const NBXWString& text);
  // Type 14.
  void writeWString(const NBXWString& text);
  // The length, then the bytes when the length is above 0.
  void writeBinary(const void* data, int length);
  // A buffer of more than 2^31 - 1 bytes cannot be written
  // (NBXPersistentWriteException).
  void writeBinary(const NBXBuffer& buffer);
  // Null, a back-reference, or the class name and body of a new object.
  void writeObject(const NBXPersistent* object);

  // Building blocks of the writers.
  void writeItemHeader(uint8_t type) {
    // Through a local: a store of a byte could be a store into the window
    // pointers, which would then be read again after each.
    uint8_t* out = windowNext_;
    if (windowEnd_ - out >= NBXPersistentItem::kHeaderSize) {
      out[0] = NBXPersistentItem::kMagic;
      out[1] = type;
      windowNext_ = out + NBXPersistentItem::kHeaderSize;
    } else {
      writeItemHeaderSlowly(type);
    }
  }
  // The count of UTF-16 code units and the units, without a header.
  void writeUtf16Body(const NBXWString& text);
  // The 16-bit length and the bytes of a class name, without a header; an
  // empty or longer than 65535-byte name fails.
  void writeClassName(const NBXString& name);

protected:
  // The memory where the next bytes go, from begin up to end; writers fill it
  // from begin on and call write only for bytes that do not fit. A stream
  // that sets a window takes the bytes put there (up to getWindowNext)
  // before those that a call of write gives it, and sets the window again
  // to go on taking bytes there. By default there is none.
  void setWindow(uint8_t* begin, uint8_t* end) {
    windowNext_ = begin;
    windowEnd_ = end;
  }
  uint8_t* getWindowNext() const { return windowNext_; }

private:
  // A number item of Size payload bytes and the type code type.
  template <int Size>
  void writeFixed(uint8_t type, uint64_t value) {
    uint8_t* out = windowNext_;  // a local, as in writeItemHeader
    if (windowEnd_ - out >= NBXPersistentItem::kHeaderSize + Size) {
      out[0] = NBXPersistentItem::kMagic;
      out[1] = type;
      NBXPersistentItem::putBigEndian(out + NBXPersistentItem::kHeaderSize, value, Size);
      windowNext_ = out + NBXPersistentItem::kHeaderSize + Size;
    } else {
      writeNumber(type, value, Size);
    }
  }
  void writeItemHeaderSlowly(uint8_t type);
  // Puts count bytes that compose writes at the pointer it is given.
  template <class Compose>
  void put(int count, const Compose& compose);
  void writeNumber(uint8_t type, uint64_t value, int size);
  void writeUtf16Item(uint8_t type, const wchar_t* units, int32_t count);
  void writeUtf16Units(const wchar_t* units, int32_t count);
  // The item of a text whose bytes every default charset maps to
  // themselves, put into the window in one pass; false, with nothing
  // written, for any other text or when the window has no room.
  bool putPlainString(const NBXString& text);

  uint8_t* windowNext_ = nullptr;
  uint8_t* windowEnd_ = nullptr;

  // Objects written, with their numbers; 0 while an object's body is being
  // written, which is how a cycle shows.
  NBXObjectNumberMap numbers_;
  uint32_t nextNumber_ = 1;
};

inline NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, bool value) {
  out.writeUInt8(value ? 1 : 0);
  return out;
}
inline NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, char value) {
  out.writeInt8(value);
  return out;
}
inline NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, int value) {
  out.writeInt32(value);
  return out;
}
inline NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, unsigned int value) {
  out.writeUInt32(value);
  return out;
}
inline NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, float value) {
  out.writeFloat(value);
  return out;
}
NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXString& text);
// Type 14, unlike writeString.
NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXWString& text);
NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXBuffer& buffer);
NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out, const NBXPersistent* object);

#endif
