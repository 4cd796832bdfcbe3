/*
 * Supplies the root's class descriptor, created on first use and registered during start-up, and
 * the base stream form, which is an object body header alone.
 */
#include "object/persistent.h"

#include "object/class_ex.h"
#include "object/class_registration.h"
#include "object/modifiers.h"
#include "object/persistent_input_stream.h"
#include "object/persistent_item.h"
#include "object/persistent_output_stream.h"

const NBXClass* NBXPersistent::getClass() const { return staticClass(); }

NBXClass* NBXPersistent::staticClass() {
  static NBXClass* const descriptor =
      NBXClassEx::createNamed("NBXPersistent", NBXModifiers::kClass);
  return descriptor;
}

void NBXPersistent::write(NBXPersistentOutputStream& out) const {
  out.writeItemHeader(NBXPersistentItem::kObjectBody);
}

// Must expect the same header kind that write puts out, so the two change together.
void NBXPersistent::read(NBXPersistentInputStream& in) {
  in.expectItemHeader(NBXPersistentItem::kObjectBody);
}

static const NBXClassRegistration registerPersistent(&NBXPersistent::staticClass);
