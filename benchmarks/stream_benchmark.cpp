// Writes a payload of 100,000 mixed items and objects, reads it back, and
// prints the time per item of both beside the time of copying the same bytes
// with memcpy, and the heap allocations of each pass beside the number of
// objects read. Run: wine64 build/benchmarks/stream_benchmark.exe
#include "base/buffer.h"
#include "base/string.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/support/allocation_probe.h"
#include "tests/object/stream/stream_test_objects.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>


namespace {

constexpr int kItems = 100000;
constexpr int kRounds = 5;
// Every kind of item, one after the other; objects are leaves and boxes of
// two leaves, with a back-reference now and then.
constexpr int kKinds = 8;

using Clock = std::chrono::steady_clock;

double nanosPerItem(Clock::duration time) {
  return std::chrono::duration<double, std::nano>(time).count() / kItems;
}

struct Source {
  NBXString shortText{"NBXAttributeInt32"};
  NBXString longText{"A text of some length, longer than the inline storage of a string"};
  NBXBuffer bytes{"0123456789abcdef", 16};
  std::vector<std::unique_ptr<TestLeaf>> leaves;
  std::vector<std::unique_ptr<TestBox>> boxes;

  Source() {
    for (int i = 0; i < kItems / kKinds; ++i) {
      leaves.emplace_back(new TestLeaf(i, "leaf"));
      boxes.emplace_back(new TestBox);
      boxes.back()->children.push_back(new TestLeaf(i, "first"));
      boxes.back()->children.push_back(new TestLeaf(-i, "second"));
    }
  }
};

NBXBuffer writePayload(const Source& source) {
  NBXPersistentOutputStreamBuffer out;
  for (int i = 0; i < kItems; ++i) {
    const int group = i / kKinds;
    switch (i % kKinds) {
      case 0: out << i; break;
      case 1: out << (i % 3 == 0); break;
      case 2: out.writeDouble(i * 0.5); break;
      case 3: out << source.shortText; break;
      case 4: out << source.longText; break;
      case 5: out << source.bytes; break;
      case 6: out.writeObject(source.leaves[group].get()); break;
      case 7:
        if (group % 16 == 15)
          out.writeObject(source.leaves[group - 1].get());
        else
          out.writeObject(source.boxes[group].get());
        break;
    }
  }
  return out.getBuffer();
}

// Returns the objects read, which the caller destroys outside the timing.
std::vector<std::unique_ptr<NBXPersistent>> readPayload(const NBXBuffer& payload) {
  std::vector<std::unique_ptr<NBXPersistent>> objects;
  objects.reserve(kItems / kKinds * 2);
  NBXPersistentInputStreamBuffer in(payload);
  int number;
  bool flag;
  NBXString text;
  NBXBuffer bytes;
  for (int i = 0; i < kItems; ++i) {
    switch (i % kKinds) {
      case 0: in >> number; break;
      case 1: in >> flag; break;
      case 2: in.readDouble(); break;
      case 3:
      case 4: in >> text; break;
      case 5: in >> bytes; break;
      default: objects.emplace_back(in.readObject()); break;
    }
  }
  return objects;
}

}  // namespace

int main() {
  const Source source;
  Clock::duration bestWrite = Clock::duration::max();
  Clock::duration bestRead = Clock::duration::max();
  Clock::duration bestCopy = Clock::duration::max();
  NBXBuffer payload;
  long long writeAllocations = 0;
  long long readAllocations = 0;
  size_t objectsRead = 0;
  for (int round = 0; round < kRounds; ++round) {
    long long before = AllocationProbe::count;
    const auto writeStart = Clock::now();
    payload = writePayload(source);
    bestWrite = std::min(bestWrite, Clock::now() - writeStart);
    writeAllocations = AllocationProbe::count - before;

    before = AllocationProbe::count;
    const auto readStart = Clock::now();
    auto objects = readPayload(payload);
    bestRead = std::min(bestRead, Clock::now() - readStart);
    readAllocations = AllocationProbe::count - before;
    objectsRead = objects.size();
    objects.clear();

    std::vector<uint8_t> copy(payload.getSize());
    const auto copyStart = Clock::now();
    std::memcpy(copy.data(), payload.getData(), copy.size());
    bestCopy = std::min(bestCopy, Clock::now() - copyStart);
  }
  std::printf("payload: %d items, %llu bytes; best of %d rounds\n", kItems,
              static_cast<unsigned long long>(payload.getSize()), kRounds);
  std::printf("write:  %8.1f ns per item\n", nanosPerItem(bestWrite));
  std::printf("read:   %8.1f ns per item\n", nanosPerItem(bestRead));
  std::printf("memcpy: %8.3f ns per item (the same bytes)\n", nanosPerItem(bestCopy));
  std::printf("heap allocations: write %lld, read %lld (top-level objects read: %zu)\n",
              writeAllocations, readAllocations, objectsRead);
  return 0;
}
