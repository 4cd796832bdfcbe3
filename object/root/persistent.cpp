/*
 * Handles the marker item that opens each object body: write emits it and read demands it, so both
 * chains must reach these methods before any field is transferred.
 */
#include "object/root/persistent.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_item.h"
#include "object/stream/persistent_output_stream.h"

const NBXClass* NBXPersistent::getClass() const { return staticClass(); }

NBXClass* NBXPersistent::staticClass() {
  static NBXClass* const descriptor = [] {
    NBXClassEx* type = NBXClassEx::createNamed("NBXPersistent", NBXModifiers::kClass);
    // Set inside the initializer, so no caller can get the descriptor before it is marked as the
    // persistent root.
    type->setPersistentRoot(true);
    return type;
  }();
  return descriptor;
}

void NBXPersistent::write(NBXPersistentOutputStream& out) const {
  out.writeItemHeader(NBXPersistentItem::kObjectBody);
}

void NBXPersistent::read(NBXPersistentInputStream& in) {
  in.expectItemHeader(NBXPersistentItem::kObjectBody);
}

static const NBXClassRegistration registerPersistent(&NBXPersistent::staticClass);
