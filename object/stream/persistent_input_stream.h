// NBXPersistentInputStream: reads a payload of typed items (see
// object/stream/persistent_item.h) and rebuilds the object graphs in it.
//
// Each reader consumes one item of its type; any mismatch raises
// NBXPersistentReadException2, after which the rest of the payload cannot be
// read. The payload comes from the network and is hostile: every count and
// length is checked against the bytes left before anything is reserved or
// copied, a class name on the wire can only create classes whose
// descriptors are persistent (NBXClass::isPersistent), objects nest at most
// kMaxObjectDepth deep, so that no payload can exhaust the stack, and the
// copies that back-references make may weigh no more than the payload from
// its first object on (each copy weighs the bytes of the object it copies
// and of the copies inside it), so that no payload makes the reader build
// much more than its bytes hold.
//
// Objects: readObject creates a new object by its registered class name and
// lets it read its own body. The caller owns what readObject returns, and a
// body reader owns every object readObject returned to it, also when its own
// read fails later. A later reference to an object gives its reader a copy
// of its own (NBXObject::clone; a class without one fails the read), so no
// object ever has two owners; objects read must therefore live until the
// stream is done. When a read fails, the object it created is destroyed,
// and nothing completed inside it can be referenced again; a typed reader
// that refuses an object hands it to rejectObject (readObjectAs does).
//
//   NBXPersistentInputStreamBuffer in(payload);
//   int kind;
//   in >> kind;
//   NBXPersistent* value = in.readObject();
//
// Bytes come through read, or, from a stream that holds them in memory
// (setWindow), straight out of that memory: the readers of headers, numbers
// and texts are inline and make no virtual call per item.
//
// One thread reads one stream.
//
// Members in other files: persistent_input_stream_objects.cpp (the object
// readers).
#ifndef OBJECT_STREAM_PERSISTENT_INPUT_STREAM_H
#define OBJECT_STREAM_PERSISTENT_INPUT_STREAM_H

#include "base/string.h"
#include "object/root/persistent.h"
#include "object/stream/completed_objects.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_item.h"
#include "object/stream/persistent_stream.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class NBXBuffer;
struct NBXClassCreation;
class NBXWString;

class NBXPersistentInputStream : public NBXPersistentStream {
public:
  NBXPersistentInputStream() = default;

  // Copies the next count bytes to destination, or with a negative count
  // steps back by -count bytes; fails with "Incorrect data length" and moves
  // nothing when the bytes are not there.
  virtual void read(void* destination, int count) = 0;
  // The number of bytes left to read.
  virtual int64_t getRemaining() const = 0;
  // How deep objects may nest inside the bodies of other objects: far above
  // what the system builds (actions hold commands hold values), far below
  // what a thread's stack holds. A deeper object fails the read with
  // "Objects nested too deeply".
  static constexpr int kMaxObjectDepth = 64;

  // A new object of the class registered under exactly className (a NUL
  // included). Only classes whose descriptors are persistent are
  // constructed; any other fails before construction.
  virtual NBXPersistent* createInstance(const NBXString& className);

  char readInt8() { return static_cast<char>(readFixed<1>(NBXPersistentItem::kInt8)); }
  unsigned char readUInt8() {
    return static_cast<unsigned char>(readFixed<1>(NBXPersistentItem::kUInt8));
  }
  short readInt16() { return static_cast<short>(readFixed<2>(NBXPersistentItem::kInt16)); }
  unsigned short readUInt16() {
    return static_cast<unsigned short>(readFixed<2>(NBXPersistentItem::kUInt16));
  }
  int readInt32() { return static_cast<int>(readFixed<4>(NBXPersistentItem::kInt32)); }
  unsigned int readUInt32() {
    return static_cast<unsigned int>(readFixed<4>(NBXPersistentItem::kUInt32));
  }
  int64_t readInt64() { return static_cast<int64_t>(readFixed<8>(NBXPersistentItem::kInt64)); }
  uint64_t readUInt64() { return readFixed<8>(NBXPersistentItem::kUInt64); }
  float readFloat() {
    const auto bits = static_cast<uint32_t>(readFixed<4>(NBXPersistentItem::kFloat));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double readDouble() {
    const uint64_t bits = readFixed<8>(NBXPersistentItem::kDouble);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Items of type 11 or 14; the 8-bit text is in the process default charset.
  NBXString readString();
  NBXWString readWString();
  // The same into an existing string, whose memory is used again.
  void readString(NBXString& text);
  void readWString(NBXWString& text);
  // Resizes buffer to the item's length and fills it.
  void readBinary(NBXBuffer& buffer);
  // The item's length must be size.
  void readBinaryExact(void* destination, int size);
  // Null, a new object, or a copy of an object completed earlier.
  NBXPersistent* readObject();
  // The type code of the next item without consuming it; 0 when there is no
  // item header there. Never fails.
  int peekType();

  // Null or an object of class T; another object is refused (rejectObject)
  // with NBXPersistentReadException.
  template <class T>
  T* readObjectAs();
  // Destroys an object that a typed reader refused, so that no later
  // reference reaches it or what it owned.
  void rejectObject(NBXPersistent* object);

  // Building blocks of the readers.
  int readItemHeader() {
    if (windowEnd_ - windowNext_ >= NBXPersistentItem::kHeaderSize &&
        windowNext_[0] == NBXPersistentItem::kMagic) {
      windowNext_ += NBXPersistentItem::kHeaderSize;
      return windowNext_[-1];
    }
    return readItemHeaderSlowly();
  }
  void expectItemHeader(int type) {
    if (windowEnd_ - windowNext_ >= NBXPersistentItem::kHeaderSize &&
        windowNext_[0] == NBXPersistentItem::kMagic && windowNext_[1] == type) {
      windowNext_ += NBXPersistentItem::kHeaderSize;
      return;
    }
    expectItemHeaderSlowly(type);
  }
  // The count of UTF-16 code units and the units, without a header.
  NBXWString readUtf16Body();
  void readUtf16Body(NBXWString& text);
  // The 16-bit length and the bytes of a class name, without a header.
  NBXString readClassName();
  void readClassName(NBXString& name);

  // Raises NBXPersistentReadException2 with detail.
  [[noreturn]] static void fail(const char* detail);
  [[noreturn]] static void fail(const NBXString& detail);

protected:
  // The bytes a derived stream holds in memory from the read position on,
  // up to end; readers take whole items from there and call read only for
  // what is not there. A stream that sets a window counts what readers took
  // from it as read (its position is getWindowNext) and sets it again
  // whenever its position moves. By default there is none.
  void setWindow(const uint8_t* next, const uint8_t* end) {
    windowNext_ = next;
    windowEnd_ = end;
  }
  const uint8_t* getWindowNext() const { return windowNext_; }
  const uint8_t* getWindowEnd() const { return windowEnd_; }

private:
  // A number item of Size payload bytes and the type code type.
  template <int Size>
  uint64_t readFixed(uint8_t type) {
    if (windowEnd_ - windowNext_ >= NBXPersistentItem::kHeaderSize + Size &&
        windowNext_[0] == NBXPersistentItem::kMagic && windowNext_[1] == type) {
      const uint64_t value =
          NBXPersistentItem::getBigEndian(windowNext_ + NBXPersistentItem::kHeaderSize, Size);
      windowNext_ += NBXPersistentItem::kHeaderSize + Size;
      return value;
    }
    return readNumber(type, Size);
  }
  int readItemHeaderSlowly();
  void expectItemHeaderSlowly(int type);
  uint64_t readPayload(int size);
  uint64_t readNumber(int type, int size);
  // Reads a signed 32-bit length and checks that unitSize bytes per unit
  // are left; a length below 0 gives 0.
  int32_t readUnitCount(int unitSize);
  // A string item whose units are all ones that every default charset maps
  // to the byte of the same value, taken from the window in one pass; false,
  // with nothing consumed, for any other item or when the window lacks it.
  bool takePlainString(NBXString& text);
  // The name of a new object: a registered name as the registry holds it
  // (found straight in the window), else className_ as read.
  const NBXString& takeClassName();
  NBXPersistent* readNewObject();
  NBXPersistent* copyOfCompleted(uint32_t reference);

  const uint8_t* windowNext_ = nullptr;
  const uint8_t* windowEnd_ = nullptr;
  NBXCompletedObjects completed_;
  // The name of the class being created when it is not a registered one,
  // kept for its memory.
  NBXString className_;
  // The registry's entry of the name takeClassName gave last, if any.
  const NBXClassCreation* lastCreation_ = nullptr;
  // How many object bodies are being read, one inside the other.
  int depth_ = 0;
  // The weight of the copies back-references made, and what they may weigh
  // (-1 until the first object is read).
  int64_t copiedWeight_ = 0;
  int64_t copyBudget_ = -1;
};

template <class T>
T* NBXPersistentInputStream::readObjectAs() {
  NBXPersistent* object = readObject();
  if (!object) return nullptr;
  if (T* typed = dynamic_cast<T*>(object)) return typed;
  rejectObject(object);
  throw NBXPersistentReadException();
}

// Items of the matching types (bool: type 2, true unless the byte is 0).
inline NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, bool& value) {
  value = in.readUInt8() != 0;
  return in;
}
inline NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, int& value) {
  value = in.readInt32();
  return in;
}
inline NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, unsigned int& value) {
  value = in.readUInt32();
  return in;
}
inline NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, float& value) {
  value = in.readFloat();
  return in;
}
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXString& text);
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXWString& text);
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXBuffer& buffer);
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXPersistent*& object);
// Null or an object of the persistent class T (an NBXAttribute*&, say);
// another object fails with NBXPersistentReadException (readObjectAs).
template <class T, class = std::enable_if_t<std::is_base_of_v<NBXPersistent, T>>>
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, T*& object) {
  object = in.readObjectAs<T>();
  return in;
}

#endif
