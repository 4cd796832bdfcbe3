// NBXPersistent: an NBXObject that can travel in a persistent object stream.
//
// Every body on the stream begins with the object-body marker item, written
// and read here at the root of the write and read chains. An override of
// write or read first calls the one of its direct base class, then writes or
// reads its own fields in one fixed order, so the fields of base classes
// come before those of derived classes.
//
//   void QVAction::write(NBXPersistentOutputStream& out) const {
//     NBXPersistent::write(out);
//     out << channel_;
//   }
//
// Threads: as NBXObject; a stream belongs to one thread.
#ifndef OBJECT_ROOT_PERSISTENT_H
#define OBJECT_ROOT_PERSISTENT_H

#include "object/root/object.h"

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

class NBXPersistent : public NBXObject {
public:
  const NBXClass* getClass() const override;
  // The "NBXPersistent" descriptor.
  static NBXClass* staticClass();

  // Writes the object's body; here, only the object-body marker.
  virtual void write(NBXPersistentOutputStream& out) const;
  // Reads the body into this object; here, requires the marker. Passes the
  // stream's read failures on, leaving what was read so far assigned.
  virtual void read(NBXPersistentInputStream& in);
};

#endif
