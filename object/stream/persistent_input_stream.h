// NBXPersistentInputStream: reads a payload of typed items (see
// object/stream/persistent_item.h) and rebuilds the object graphs in it.
//
// Each reader consumes one item of its type; any mismatch raises
// NBXPersistentReadException2, after which the rest of the payload cannot be
// read. The payload comes from the network and is hostile: every count and
// length is checked against the bytes left before anything is reserved or
// copied, a class name on the wire can only create classes whose
// descriptors are persistent (NBXClass::isPersistent), and objects nest at
// most kMaxObjectDepth deep, so that no payload can exhaust the stack.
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
// One thread reads one stream.
//
// Members in other files: persistent_input_stream_objects.cpp (the object
// readers).
#ifndef OBJECT_STREAM_PERSISTENT_INPUT_STREAM_H
#define OBJECT_STREAM_PERSISTENT_INPUT_STREAM_H

#include "base/string.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_stream.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class NBXBuffer;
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

  char readInt8();
  unsigned char readUInt8();
  short readInt16();
  unsigned short readUInt16();
  int readInt32();
  unsigned int readUInt32();
  int64_t readInt64();
  uint64_t readUInt64();
  float readFloat();
  double readDouble();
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
  int readItemHeader();
  void expectItemHeader(int type);
  // The count of UTF-16 code units and the units, without a header.
  NBXWString readUtf16Body();
  void readUtf16Body(NBXWString& text);
  // The 16-bit length and the bytes of a class name, without a header.
  NBXString readClassName();
  void readClassName(NBXString& name);

  // Raises NBXPersistentReadException2 with detail.
  [[noreturn]] static void fail(const char* detail);
  [[noreturn]] static void fail(const NBXString& detail);

private:
  uint64_t readPayload(int size);
  uint64_t readNumber(int type, int size);
  // Reads a signed 32-bit length and checks that unitSize bytes per unit
  // are left; a length below 0 gives 0.
  int32_t readUnitCount(int unitSize);
  NBXPersistent* readNewObject();
  NBXPersistent* copyOfCompleted(uint32_t reference);

  struct Completed {
    // Not owned; null once the object was refused.
    NBXPersistent* object;
    // Where the objects completed inside its body begin.
    size_t firstNested;
  };

  // Objects completed so far, numbered from 1.
  std::vector<Completed> completed_;
  // The name of the class being created, kept for its memory.
  NBXString className_;
  // How many object bodies are being read, one inside the other.
  int depth_ = 0;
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
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, bool& value);
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, int& value);
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, unsigned int& value);
NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, float& value);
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
