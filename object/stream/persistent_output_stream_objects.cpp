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
  writeNumber(kObject, reference, 4);
  if (reference != kNewObject) return;

  writeClassName(object->getClass()->getName());
  numbers_.insert(object, 0);
  object->write(*this);
  *numbers_.find(object) = nextNumber_++;
}

NBXPersistentOutputStream& operator<<(NBXPersistentOutputStream& out,
                                      const NBXPersistent* object) {
  out.writeObject(object);
  return out;
}
