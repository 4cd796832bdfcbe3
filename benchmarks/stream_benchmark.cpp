// Times the persistent stream codec on packet-shaped payloads against a
// hand-written reference codec of the same bytes (reference_codec.h), run
// in the same program and the same rounds, and on one large stream of
// 100,000 mixed items. Prints min and median over the rounds (the machine is
// noisy), the ratios to the reference and to memcpy of the same bytes, and
// the heap allocations of each operation.
//
// Run: WINEPREFIX=$PWD/build/wineprefix cmake/wine-run.sh build/benchmarks/stream_benchmark.exe
#include "base/buffer.h"
#include "base/string.h"
#include "benchmarks/malloc_count.h"
#include "benchmarks/payload_objects.h"
#include "benchmarks/reference_codec.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_vecnf.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/object/stream/stream_test_objects.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An odd number of rounds puts the median on a true middle sample: after sorting, index 41 / 2 =
// 20 has twenty samples on either side.
constexpr int kRounds = 41;

struct Spread {
  double min;
  double median;
};

// Sorts its own copy, so the caller's samples keep their round order and one vector can serve
// several printed lines. The list must not be empty: front() and the middle index both need an
// element.
Spread spreadOf(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples.front(), samples[samples.size() / 2]};
}

// Nanoseconds per call of body over iterations calls.
template <class Body>
double nanosPerCall(int iterations, Body&& body) {
  // The loop's own cost is part of the figure, and iterations must be above zero because it is the
  // divisor. body receives the call's index, which lets the read loops keep each result in a slot
  // of its own.
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) body(i);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / iterations;
}

// Allocations of one call of body.
template <class Body>
long long allocationsOf(Body&& body) {
  // The result is the difference of a running counter, so anything that allocates inside body is
  // counted. Callers therefore delete the objects they read outside it.
  const long long before = mallocCount;
  body();
  return mallocCount - before;
}

// ---- Packet-shaped cases ----

PlainAction plainAction(int commands, int floatsPerValue) {
  PlainAction action{3, {}};
  for (int i = 0; i < commands; ++i) {
    PlainCommand command{"/Title/LowerThird/Headline" + std::to_string(i % 10), "position", {}};
    // Exactly three floats select the uncounted NBXAttributeVec3f form, any other number the
    // counted NBXAttributeVecNf. The mask, 7 or all 32 bits set, must equal what the codec writes
    // for the object from actionOf, since runPacketCase compares the bytes.
    command.value.counted = floatsPerValue != 3;
    command.value.mask = floatsPerValue == 3 ? 7u : 0xFFFFFFFFu;
    // Multiples of 0.25 this small are exact in a float, and the shift by i makes the commands
    // differ: command 2 starts with 0.5, 0.75 and 1.0.
    for (int f = 0; f < floatsPerValue; ++f) command.value.floats.push_back(0.25f * (f + i));
    action.commands.push_back(std::move(command));
  }
  return action;
}

// The same action as objects, built as an application builds it.
std::unique_ptr<BenchAction> actionOf(const PlainAction& plain) {
  std::unique_ptr<BenchAction> action(new BenchAction(plain.channel));
  for (const PlainCommand& command : plain.commands) {
    const std::vector<float>& f = command.value.floats;
    NBXAttribute* value;
    if (command.value.counted) {
      value = new NBXAttributeVecNf(static_cast<int>(f.size()), f.data());
    } else {
      // The three indexes below are unchecked, so an uncounted value needs at least three floats.
      // plainAction keeps to this by clearing counted only for a count of three.
      auto* vec = new NBXAttributeVec3f;
      *vec = NBXVec3f(f[0], f[1], f[2]);
      value = vec;
    }
    action->commands.push_back(new BenchCommand(command.target.c_str(),
                                                command.attribute.c_str(), value));
  }
  return action;
}

NBXBuffer codecWrite(const BenchAction& action) {
  // Each call makes a new stream, so setting it up is part of the measured cost, as the fresh
  // vector is in referenceEncode.
  NBXPersistentOutputStreamBuffer out;
  out.writeObject(&action);
  return out.takeBuffer();
}

// As codecWrite, through a copy of getBuffer: one atomic count more.
NBXBuffer codecWriteCopied(const BenchAction& action) {
  NBXPersistentOutputStreamBuffer out;
  out.writeObject(&action);
  return out.getBuffer();
}

// Returns a raw pointer that the caller must delete; runPacketCase does so in its timed destroy
// pass.
BenchAction* codecRead(const NBXBuffer& payload) {
  NBXPersistentInputStreamBuffer in(payload);
  return in.readObjectAs<BenchAction>();
}

std::vector<uint8_t> bytesOf(const NBXBuffer& buffer) {
  return std::vector<uint8_t>(buffer.getData(), buffer.getData() + buffer.getSize());
}

// Each vector gets one sample per round, already divided down to nanoseconds per call.
struct CaseFigures {
  std::vector<double> write, writeCopied, referenceWrite, read, referenceRead, destroy, copy;
};

// Ratios compare like with like, min to min and median to median, while the memcpy factor uses the
// minimums only. With minimums of 300 for the codec and 200 for the reference, the first ratio
// reads 1.50.
void printLine(const char* what, const std::vector<double>& samples,
               const std::vector<double>& reference, const std::vector<double>& copy) {
  const Spread own = spreadOf(samples);
  const Spread ref = spreadOf(reference);
  const Spread mem = spreadOf(copy);
  std::printf("  %-16s %9.1f %9.1f   reference %8.1f %8.1f   ratio %5.2f %5.2f   x memcpy %6.1f\n",
              what, own.min, own.median, ref.min, ref.median, own.min / ref.min,
              own.median / ref.median, own.min / mem.min);
}

// Returns false when the codec and the reference disagree on the bytes.
bool runPacketCase(const char* title, const PlainAction& plain, int iterations) {
  const std::unique_ptr<BenchAction> action = actionOf(plain);
  const NBXBuffer payload = codecWrite(*action);
  const std::vector<uint8_t> reference = referenceEncode(plain);
  // The timings are comparable only if both encoders produce the same bytes, so a mismatch ends
  // the case before anything is measured.
  if (bytesOf(payload) != reference) {
    std::printf("%s: the codec and the reference write different bytes\n", title);
    return false;
  }
  {
    // The decoded objects are not compared directly: they are written again with the codec, and
    // the bytes must match the reference. A null result from referenceDecode fails here too.
    std::unique_ptr<BenchAction> decoded(referenceDecode(reference.data(), reference.size()));
    if (!decoded || bytesOf(codecWrite(*decoded)) != reference) {
      std::printf("%s: the reference decoder builds other objects\n", title);
      return false;
    }
  }

  CaseFigures figures;
  // One slot per iteration lets the read loops store their objects instead of deleting them, which
  // keeps destruction out of the read figures.
  std::vector<BenchAction*> built(iterations);
  // Collects something from the write and memcpy results and is tested at the end, so that the
  // compiler has a reason to keep the measured work.
  size_t sink = 0;
  std::vector<uint8_t> copy(reference.size());
  // All operations take turns within a round, so a slow spell of the machine tends to fall on the
  // codec and the reference alike.
  for (int round = 0; round < kRounds; ++round) {
    figures.write.push_back(
        nanosPerCall(iterations, [&](int) { sink += codecWrite(*action).getSize(); }));
    figures.writeCopied.push_back(
        nanosPerCall(iterations, [&](int) { sink += codecWriteCopied(*action).getSize(); }));
    figures.referenceWrite.push_back(
        nanosPerCall(iterations, [&](int) { sink += referenceEncode(plain).size(); }));
    figures.read.push_back(
        nanosPerCall(iterations, [&](int i) { built[i] = codecRead(payload); }));
    // Must run between the two read loops: it frees the codec's objects before referenceDecode
    // overwrites the same slots.
    figures.destroy.push_back(nanosPerCall(iterations, [&](int i) { delete built[i]; }));
    figures.referenceRead.push_back(nanosPerCall(iterations, [&](int i) {
      built[i] = referenceDecode(reference.data(), reference.size());
    }));
    for (BenchAction* object : built) delete object;
    figures.copy.push_back(nanosPerCall(iterations, [&](int) {
      std::memcpy(copy.data(), reference.data(), reference.size());
      sink += copy[0];
    }));
  }

  const long long writeAllocations = allocationsOf([&] { sink += codecWrite(*action).getSize(); });
  const long long referenceWriteAllocations =
      allocationsOf([&] { sink += referenceEncode(plain).size(); });
  // Deleting after each count, outside the lambda, leaves the figure to the decoding alone and
  // frees the pointer before it is reused.
  BenchAction* object = nullptr;
  const long long readAllocations = allocationsOf([&] { object = codecRead(payload); });
  delete object;
  const long long referenceReadAllocations =
      allocationsOf([&] { object = referenceDecode(reference.data(), reference.size()); });
  delete object;

  std::printf("%s: %zu bytes; ns per payload over %d rounds of %d, min and median\n", title,
              reference.size(), kRounds, iterations);
  printLine("write", figures.write, figures.referenceWrite, figures.copy);
  printLine("write, getBuffer", figures.writeCopied, figures.referenceWrite, figures.copy);
  printLine("read (built)", figures.read, figures.referenceRead, figures.copy);
  const Spread destroy = spreadOf(figures.destroy);
  const Spread mem = spreadOf(figures.copy);
  std::printf("  %-16s %9.1f %9.1f   memcpy of the bytes %.1f %.1f\n", "destroy", destroy.min,
              destroy.median, mem.min, mem.median);
  std::printf("  allocations: write %lld (reference %lld), read %lld (reference %lld)\n",
              writeAllocations, referenceWriteAllocations, readAllocations,
              referenceReadAllocations);
  if (sink == 0) std::printf("(nothing written)\n");
  return true;
}

// ---- One large stream ----

constexpr int kItems = 100000;
// Odd again, so the median is the fourth of seven sorted samples.
constexpr int kStreamRounds = 7;
// Every kind of item, one after the other; objects are leaves and boxes of
// two leaves, with a back-reference now and then.
constexpr int kKinds = 8;

// Built once before the timing, so creating the inputs costs the write figures nothing. There are
// 100000 / 8 = 12500 leaves and as many boxes, one of each per group of eight items.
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

// The item's kind is i % 8 and its group i / 8. readStream repeats the same switch by kind, so a
// kind added or moved here must change there as well.
NBXBuffer writeStream(const Source& source) {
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
        // Every sixteenth group repeats the previous group's leaf instead of writing its box.
        // Group 15 writes leaf 14 at item 127, after that leaf first went out at item 118, which
        // gives the back-reference.
        if (group % 16 == 15)
          out.writeObject(source.leaves[group - 1].get());
        else
          out.writeObject(source.boxes[group].get());
        break;
    }
  }
  return out.getBuffer();
}

std::vector<std::unique_ptr<NBXPersistent>> readStream(const NBXBuffer& payload) {
  std::vector<std::unique_ptr<NBXPersistent>> objects;
  // Two objects per group make 25000 entries, so the vector does not have to grow while the
  // reading is timed.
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
      // Kinds 6 and 7 share this branch, since readObject needs no advance knowledge of whether a
      // leaf or a box comes next.
      default: objects.emplace_back(in.readObject()); break;
    }
  }
  return objects;
}

void runStreamCase() {
  const Source source;
  std::vector<double> write, read, copy;
  NBXBuffer payload;
  long long writeAllocations = 0;
  long long readAllocations = 0;
  for (int round = 0; round < kStreamRounds; ++round) {
    // Each round overwrites the count, so the last round's is printed. One whole stream is a
    // single timed call, divided by the number of items: 5 ms would give 50 ns per item.
    writeAllocations = allocationsOf([&] {
      write.push_back(nanosPerCall(1, [&](int) { payload = writeStream(source); }) / kItems);
    });
    // Declared outside the timed lambda, so destroying the objects at the end of the round is not
    // part of the read figure.
    std::vector<std::unique_ptr<NBXPersistent>> objects;
    readAllocations = allocationsOf([&] {
      read.push_back(nanosPerCall(1, [&](int) { objects = readStream(payload); }) / kItems);
    });
    // The vector is zero-filled before the clock starts, so the copy does not pay for touching
    // this memory for the first time.
    std::vector<uint8_t> bytes(payload.getSize());
    copy.push_back(nanosPerCall(1, [&](int) {
                     std::memcpy(bytes.data(), payload.getData(), bytes.size());
                   }) /
                   kItems);
  }
  const Spread w = spreadOf(write), r = spreadOf(read), c = spreadOf(copy);
  std::printf("one stream of %d mixed items, %llu bytes; ns per item over %d rounds, min and median\n",
              kItems, static_cast<unsigned long long>(payload.getSize()), kStreamRounds);
  std::printf("  write  %8.1f %8.1f\n  read   %8.1f %8.1f\n  memcpy %8.3f %8.3f\n", w.min,
              w.median, r.min, r.median, c.min, c.median);
  std::printf("  allocations: write %lld, read %lld (objects read: %d)\n", writeAllocations,
              readAllocations, kItems / kKinds * 2);
}

}  // namespace

// The exit code reports only whether the bytes agreed in the packet cases; the limits are printed
// for the reader to hold against the ratios.
int main() {
  std::printf("limits: on one set-attribute payload, write within 2x and read within 3x of the "
              "reference\n");
  bool same = runPacketCase("one set-attribute payload", plainAction(1, 3), 4000);
  // The call stands before && same, so this case still runs and prints after an earlier one has
  // failed.
  same = runPacketCase("ten set-attribute payloads", plainAction(10, 3), 500) && same;
  // A hundred floats select the counted form; at six bytes each, header included, they take 600
  // bytes of the payload.
  same = runPacketCase("an attribute of 100 channels", plainAction(1, 100), 1000) && same;
  runStreamCase();
  return same ? 0 : 1;
}
