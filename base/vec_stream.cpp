// The stream forms of the float vectors: one float item per component.
#include "base/vec.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

namespace {

// No count goes into the stream, so the reader has to ask for as many components as were written;
// the paired write and read methods below pass the same number.
void writeComponents(NBXPersistentOutputStream& out, const float* components, int count) {
  for (int i = 0; i < count; ++i) out.writeFloat(components[i]);
}

void readComponents(NBXPersistentInputStream& in, float* components, int count) {
  // Each component is stored as soon as it is read, so an exception partway leaves the earlier
  // ones already replaced.
  for (int i = 0; i < count; ++i) components[i] = in.readFloat();
}

}  // namespace

void NBXVec2f::write(NBXPersistentOutputStream& out) const { writeComponents(out, c_, 2); }
void NBXVec2f::read(NBXPersistentInputStream& in) { readComponents(in, c_, 2); }
void NBXVec3f::write(NBXPersistentOutputStream& out) const { writeComponents(out, c_, 3); }
void NBXVec3f::read(NBXPersistentInputStream& in) { readComponents(in, c_, 3); }
void NBXVec4f::write(NBXPersistentOutputStream& out) const { writeComponents(out, c_, 4); }
void NBXVec4f::read(NBXPersistentInputStream& in) { readComponents(in, c_, 4); }
