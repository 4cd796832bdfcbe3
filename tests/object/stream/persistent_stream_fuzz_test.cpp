// The reader against hostile payloads: every truncation and a fixed set of
// byte mutations of valid payloads must end in a value or an exception of
// the NBXException family, without a crash, a hang, a leak or a large
// allocation.
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include "base/buffer.h"
#include "base/vec.h"
#include "base/wstring.h"
#include "object/attribute/attribute.h"
#include "system/time/timestamp.h"
#include "tests/support/allocation_probe.h"
#include "tests/object/stream/stream_test_objects.h"
#include "tests/support/stream_bytes.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <new>
#include <vector>


namespace {

// Far above what any of the payloads here can justify, far below what a
// forged count would ask for.
constexpr size_t kAllocationLimit = 256 * 1024;

struct Payload {
  NBXBuffer bytes;
  // Reads the payload back the way it was written; owns what it read.
  void (*read)(NBXPersistentInputStream& in, std::vector<std::unique_ptr<NBXPersistent>>& objects);
};

NBXWString wideText(int length) {
  NBXWString text;
  for (int i = 0; i < length; ++i) text.append(static_cast<wchar_t>(i % 5 ? 0x41 + i % 26 : 0x00E9));
  return text;
}

Payload mixedItems() {
  NBXPersistentOutputStreamBuffer out;
  out.writeInt8('x');
  out << true << -7 << 7u << 1.5f;
  out.writeInt16(-2);
  out.writeUInt16(2);
  out.writeInt64(-3);
  out.writeUInt64(3);
  out.writeDouble(2.25);
  out << NBXString("short") << wideText(300) << NBXString(wideText(40).toString());
  out.writeString(wideText(3));
  out << NBXBuffer("binary", 6);
  NBXBuffer("counted", 7).write(out);
  NBXVec3f(1, 2, 3).write(out);
  NBXTimestamp().write(out);
  return {out.getBuffer(), [](NBXPersistentInputStream& in, auto&) {
            in.readInt8();
            bool flag;
            int number;
            unsigned int unsignedNumber;
            float real;
            in >> flag >> number >> unsignedNumber >> real;
            in.readInt16();
            in.readUInt16();
            in.readInt64();
            in.readUInt64();
            in.readDouble();
            NBXString text;
            NBXWString wide;
            in >> text >> wide >> text;
            in.readWString();
            NBXBuffer buffer;
            in >> buffer;
            buffer.read(in);
            NBXVec3f vector;
            vector.read(in);
            NBXTimestamp timestamp;
            timestamp.read(in);
          }};
}

Payload objectGraph() {
  TestLeaf shared(1, "shared");
  TestBox box;
  box.children.push_back(new TestLeaf(2, "two"));
  box.children.push_back(nullptr);
  auto* inner = new TestBox;
  inner->children.push_back(new TestLeaf(3, "three"));
  inner->children.push_back(new TestLeaf(4, "four"));
  box.children.push_back(inner);
  NBXPersistentOutputStreamBuffer out;
  out << &shared << &box << &shared << inner << static_cast<const NBXPersistent*>(nullptr);
  out << 99;
  return {out.getBuffer(), [](NBXPersistentInputStream& in, auto& objects) {
            for (int i = 0; i < 5; ++i) objects.emplace_back(in.readObject());
            in.readInt32();
          }};
}

// One default object of every attribute class that can be created by name.
Payload everyAttribute() {
  int count = 0;
  std::unique_ptr<NBXClass*[]> classes(NBXClass::getClasses(&count, NBXAttribute::staticClass()));
  std::vector<std::unique_ptr<NBXObject>> attributes;
  NBXPersistentOutputStreamBuffer out;
  for (int i = 0; i < count; ++i) {
    attributes.emplace_back(classes[i]->newInstance());
    if (auto* attribute = dynamic_cast<const NBXPersistent*>(attributes.back().get()))
      out.writeObject(attribute);
  }
  return {out.getBuffer(), [](NBXPersistentInputStream& in, auto& objects) {
            while (in.getRemaining() > 0) objects.emplace_back(in.readObject());
          }};
}

// Reads whatever items the payload holds, guided by their type codes.
void readAnything(NBXPersistentInputStream& in, std::vector<std::unique_ptr<NBXPersistent>>& objects) {
  while (in.getRemaining() > 0) {
    switch (in.peekType()) {
      case 1: in.readInt8(); break;
      case 2: in.readUInt8(); break;
      case 3: in.readInt16(); break;
      case 4: in.readUInt16(); break;
      case 5: in.readInt32(); break;
      case 6: in.readUInt32(); break;
      case 7: in.readInt64(); break;
      case 8: in.readUInt64(); break;
      case 9: in.readFloat(); break;
      case 10: in.readDouble(); break;
      case 11: in.readString(); break;
      case 14: in.readWString(); break;
      case 12: objects.emplace_back(in.readObject()); break;
      case 13: {
        NBXBuffer buffer;
        in.readBinary(buffer);
        break;
      }
      default: in.readItemHeader(); break;
    }
  }
}

// Every cut of bytes, and each byte replaced by a few values that make
// counts, lengths, references and type codes go wrong.
std::vector<Bytes> corpusOf(const NBXBuffer& payload) {
  const Bytes bytes = bytesOf(payload);
  std::vector<Bytes> corpus;
  for (size_t length = 0; length < bytes.size(); ++length)
    corpus.emplace_back(bytes.begin(), bytes.begin() + length);
  for (size_t i = 0; i < bytes.size(); ++i) {
    for (uint8_t value : {0x00, 0x01, 0x02, 0x0C, 0x7F, 0x80, 0xDA, 0xFE, 0xFF}) {
      if (bytes[i] == value) continue;
      corpus.push_back(bytes);
      corpus.back()[i] = value;
    }
  }
  return corpus;
}

void expectSafeRead(const Bytes& bytes,
                    void (*read)(NBXPersistentInputStream&, std::vector<std::unique_ptr<NBXPersistent>>&)) {
  const int live = TestCounted::live;
  AllocationProbe::largest = 0;
  {
    NBXPersistentInputStreamBuffer in(NBXBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
    std::vector<std::unique_ptr<NBXPersistent>> objects;
    try {
      read(in, objects);
    } catch (const NBXException&) {
      // A refused payload is a good outcome.
    } catch (...) {
      ADD_FAILURE() << "an exception outside the NBXException family";
    }
  }
  EXPECT_LT(AllocationProbe::largest, kAllocationLimit);
  EXPECT_EQ(TestCounted::live, live) << "objects leaked or deleted twice";
}

TEST(PersistentStreamFuzzTest, DamagedPayloadsFailCleanly) {
  const Watchdog watchdog(100000);
  for (const Payload& payload : {mixedItems(), objectGraph(), everyAttribute()}) {
    expectSafeRead(Bytes(payload.bytes.getData(), payload.bytes.getData() + payload.bytes.getSize()),
                   payload.read);
    for (const Bytes& bytes : corpusOf(payload.bytes)) {
      expectSafeRead(bytes, payload.read);
      expectSafeRead(bytes, &readAnything);
      if (testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
