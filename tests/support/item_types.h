// The type codes of the items in a payload of plain items (numbers and
// strings), in order: which optional items a writer put out shows at a
// glance.
//
//   EXPECT_EQ(itemTypesOf(bytes), (ItemTypes{kString, kInt64, kUInt8}));
#ifndef TESTS_SUPPORT_ITEM_TYPES_H
#define TESTS_SUPPORT_ITEM_TYPES_H

#include "base/wstring.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_item.h"
#include "tests/support/bytes.h"

#include <stdexcept>
#include <vector>

using ItemTypes = std::vector<int>;

// Reads every item; an object, a binary or a broken item is a test error.
inline ItemTypes itemTypesOf(const Bytes& bytes) {
  using namespace NBXPersistentItem;
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  ItemTypes types;
  while (in.getRemaining() > 0) {
    const int type = in.peekType();
    switch (type) {
      case kInt8: in.readInt8(); break;
      case kUInt8: in.readUInt8(); break;
      case kInt16: in.readInt16(); break;
      case kUInt16: in.readUInt16(); break;
      case kInt32: in.readInt32(); break;
      case kUInt32: in.readUInt32(); break;
      case kInt64: in.readInt64(); break;
      case kUInt64: in.readUInt64(); break;
      case kFloat: in.readFloat(); break;
      case kDouble: in.readDouble(); break;
      case kString:
      case kWString: in.readWString(); break;
      default: throw std::logic_error("not a plain item");
    }
    types.push_back(type);
  }
  return types;
}

#endif
