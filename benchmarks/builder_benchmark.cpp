// Pushes one million set-attribute commands (a Float and a Vec3f value on a
// node address, by turns) through the command-list builder into a sink that
// serialises each action at a server version and discards the payload:
// once at depth 0 (one action per command) and once batched, 100 commands a
// level. Prints, min and median over rounds, the time per command beside
// its floor measured in the same run (the same payloads written from
// actions made beforehand, without factories or builder), then bytes and
// heap allocations (operator new; string buffers use malloc and are not
// counted) per command, and the checks of what must not grow: the time per
// command in the last tenth of a round against the first tenth, the peak of
// live heap blocks in the last tenth against the first, the blocks left
// over after a round, and how often the builder asked for its debug stream
// with tracing off (no debug text may be formatted then).
// Run: wine64 build/benchmarks/builder_benchmark.exe
#include "client/action/immediate_action.h"
#include "benchmarks/set_attribute_load.h"
#include "client/builder/command_list_begin_end_builder.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/support/allocation_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

namespace {

constexpr int kCommands = 1000000;
constexpr int kSegments = 10;
constexpr int kBatch = 100;
constexpr int kRounds = 5;
// A server new enough for every optional item.
constexpr uint32_t kServerVersion = 2294017;

using Clock = std::chrono::steady_clock;


class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
};

// What the client's sendAction does up to the socket: one payload per action.
class DiscardingBuilder : public QVCommandListBeginEndBuilder {
public:
  void sendAction(QVAction& action) override {
    NBXPersistentOutputStreamBuffer out;
    out.setVersion(kServerVersion);
    out.writeObject(&action);
    bytes += out.getBuffer().getSize();
  }
  std::ostream& debugStream() override {
    ++debugRequests;
    return trace_;
  }
  bool isDebugEnabled() override { return false; }

  long long bytes = 0;
  long long debugRequests = 0;

private:
  NullBuffer null_;
  std::ostream trace_{&null_};
};

struct Round {
  double nanosPerCommand;
  double firstTenth;  // ns per command
  double lastTenth;
  long long firstPeak;  // live blocks above the start
  long long lastPeak;
  long long leftOver;  // after the builder is gone
  long long allocations;
  long long bytes;
  long long debugRequests;
};

double nanos(Clock::duration time) { return std::chrono::duration<double, std::nano>(time).count(); }

// batch 0: depth 0; else that many commands between a begin and its end.
Round runBuilder(int batch) {
  Round round{};
  const long long startLive = AllocationProbe::live;
  const long long startCount = AllocationProbe::count;
  const int perSegment = kCommands / kSegments;
  {
    DiscardingBuilder builder;
    const auto start = Clock::now();
    for (int segment = 0; segment < kSegments; ++segment) {
      AllocationProbe::peakLive = AllocationProbe::live;
      const auto segmentStart = Clock::now();
      for (int i = segment * perSegment; i < (segment + 1) * perSegment; ++i) {
        if (batch && i % batch == 0) builder.beginImmediate(true);
        addSetAttribute(builder, i);
        if (batch && i % batch == batch - 1) builder.end();
      }
      const double segmentNanos = nanos(Clock::now() - segmentStart) / perSegment;
      const long long peak = AllocationProbe::peakLive - startLive;
      if (segment == 0) {
        round.firstTenth = segmentNanos;
        round.firstPeak = peak;
      }
      round.lastTenth = segmentNanos;
      round.lastPeak = peak;
    }
    round.nanosPerCommand = nanos(Clock::now() - start) / kCommands;
    round.allocations = AllocationProbe::count - startCount;
    round.bytes = builder.bytes;
    round.debugRequests = builder.debugRequests;
  }
  round.leftOver = AllocationProbe::live - startLive;
  return round;
}

// The floor: the payloads of the same commands, written from actions made
// beforehand: at depth 0 a one-command action of each value kind by turns,
// batched one action of the batch's commands.
struct Floor {
  double nanosPerCommand;
  long long allocations;
};

Floor runFloor(int batch) {
  std::vector<std::unique_ptr<QVImmediateAction>> actions;
  for (int a = 0; a < (batch ? 1 : 2); ++a) actions.push_back(std::make_unique<QVImmediateAction>());
  if (batch) {
    for (int i = 0; i < batch; ++i) actions[0]->addCommand(commandFor(i));
  } else {
    actions[0]->addCommand(commandFor(0));
    actions[1]->addCommand(commandFor(1));
  }
  const int writes = batch ? kCommands / batch : kCommands;
  const long long startCount = AllocationProbe::count;
  const auto start = Clock::now();
  for (int w = 0; w < writes; ++w) {
    NBXPersistentOutputStreamBuffer out;
    out.setVersion(kServerVersion);
    out.writeObject(actions[batch ? 0 : w % 2].get());
  }
  return Floor{nanos(Clock::now() - start) / kCommands, AllocationProbe::count - startCount};
}

struct MinMedian {
  double min;
  double median;
};

MinMedian summary(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return MinMedian{values.front(), values[values.size() / 2]};
}

void report(const char* mode, int batch) {
  std::vector<double> builderNanos, floorNanos, growth, first, last;
  Round round{};
  Floor floor{};
  long long worstLeftOver = 0, worstDebug = 0, worstPeakGrowth = 0;
  for (int r = 0; r < kRounds; ++r) {
    round = runBuilder(batch);
    floor = runFloor(batch);
    floorNanos.push_back(floor.nanosPerCommand);
    builderNanos.push_back(round.nanosPerCommand);
    first.push_back(round.firstTenth);
    last.push_back(round.lastTenth);
    growth.push_back(round.lastTenth / round.firstTenth);
    worstLeftOver = std::max(worstLeftOver, round.leftOver);
    worstDebug = std::max(worstDebug, round.debugRequests);
    worstPeakGrowth = std::max(worstPeakGrowth, round.lastPeak - round.firstPeak);
  }
  const MinMedian b = summary(builderNanos), f = summary(floorNanos), g = summary(growth),
                  fi = summary(first), la = summary(last);
  std::printf("%s, %d commands, %d rounds\n", mode, kCommands, kRounds);
  std::printf("  ns/command:      builder %7.1f min %7.1f median;  floor %7.1f min %7.1f median\n",
              b.min, b.median, f.min, f.median);
  std::printf("  bytes/command:   %.1f\n", static_cast<double>(round.bytes) / kCommands);
  std::printf("  allocations/command (operator new): builder %.2f;  floor %.2f\n",
              static_cast<double>(round.allocations) / kCommands,
              static_cast<double>(floor.allocations) / kCommands);
  std::printf("  growth:          first tenth %.1f, last tenth %.1f ns/command (median);"
              " last/first %.2f min %.2f median (limit: about 1)\n",
              fi.median, la.median, g.min, g.median);
  std::printf("  memory:          peak live blocks %lld in the first tenth, %lld in the last;"
              " worst growth %lld, blocks left over %lld (limit: 0)\n",
              round.firstPeak, round.lastPeak, worstPeakGrowth, worstLeftOver);
  std::printf("  tracing off:     debug stream requests %lld (limit: 0)\n", worstDebug);
}

}  // namespace

// First uses (tables and slots made on demand) before anything is counted.
void warmUp() {
  DiscardingBuilder builder;
  for (int i = 0; i < 1000; ++i) addSetAttribute(builder, i);
  builder.beginImmediate(true);
  for (int i = 0; i < kBatch; ++i) addSetAttribute(builder, i);
  builder.end();
}

int main() {
  warmUp();
  report("depth 0", 0);
  report("batched 100 per level", kBatch);
  return 0;
}
