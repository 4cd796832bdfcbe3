/*
 * Writes an object graph by identity, one recursive writeObject call per nested new object.
 * Numbers are given after the body: if A holds B, B gets 1 and A gets 2, the order in which the
 * reader's completed_ list fills.
 */
#include "object/stream/persistent_output_stream.h"

#include "object/reflection/class.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_item.h"

using namespace NBXPersistentItem;

void NBXPersistentOutputStream::writeObject(const NBXPersistent* object) {
  uint32_t* known = object ? numbers_.find(object) : nullptr;
  // A known object with number 0 is still being written: it refers to itself.
  if (known && *known == 0) throw NBXPersistentWriteException();
  const uint32_t reference = !object ? kNullReference : known ? *known : kNewObject;
  writeFixed<4>(kObject, reference);
  if (reference != kNewObject) return;

  const NBXClass* type = object->getClass();
  if (const NBXString* name = type->getStoredName()) {
    writeClassName(*name);
  } else {
    writeClassName(type->getName());
  }
  // Entered as 0 before the body is written, so that a reference back to this object from inside
  // is found and refused.
  uint32_t* number = numbers_.insert(object, 0);
  const size_t capacity = numbers_.getCapacity();
  object->write(*this);
  // The body's own objects may have made the slots move.
  if (numbers_.getCapacity() != capacity) number = numbers_.find(object);
  *number = nextNumber_++;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out,
                                      const NBXPersistent* object) {
  out.writeObject(object);
  return out;
}
