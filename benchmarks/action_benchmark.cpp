// Writes an action of set-attribute and delete-node commands into a payload
// and prints the time and the heap allocations per command, beside the same
// for writing the very same bytes by hand (the items of each command written
// straight to the stream), at two action sizes, so that the cost of the
// command pattern and the growth with the size show. Min and median over
// rounds. Run: wine64 build/benchmarks/action_benchmark.exe
#include "client/action/immediate_action.h"
#include "client/command/node_commands.h"
#include "client/command/set_attribute_command.h"
#include "object/attribute/attribute_float.h"
#include "object/reflection/class.h"
#include "object/stream/persistent_item.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/support/allocation_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 9;

using Clock = std::chrono::steady_clock;

struct Figure {
  double minNanos;
  double medianNanos;
  double allocations;
};

// Every second command sets an attribute, the others delete a node.
void fill(QVImmediateAction& action, int commands) {
  for (int i = 0; i < commands; ++i) {
    if (i % 2 == 0) {
      action.addCommand(new QVSetAttributeCommand("Root/Title/text", "alpha",
                                                  new NBXAttributeFloat(i * 0.5f)));
    } else {
      action.addCommand(new QVDeleteNodeCommand("Root/Title/old"));
    }
  }
}

// The values of fill's action, made ahead as the action's are.
std::vector<NBXAttributeFloat> valuesOf(int commands) {
  std::vector<NBXAttributeFloat> values;
  for (int i = 0; i < commands; i += 2) values.emplace_back(i * 0.5f);
  return values;
}

// The payload of fill's action, item by item, without command objects.
void writeByHand(NBXPersistentOutputStream& out, const std::vector<NBXAttributeFloat>& values) {
  const int commands = static_cast<int>(values.size()) * 2;
  const NBXString target("Root/Title/text"), name("alpha"), old("Root/Title/old");
  const NBXString setClass("QVSetAttributeCommand"), deleteClass("QVDeleteNodeCommand");
  auto objectHeader = [&](const NBXString& className) {
    out.writeItemHeader(NBXPersistentItem::kObject);
    const unsigned char newObject[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    out.write(newObject, 4);
    out.writeClassName(className);
    out.writeItemHeader(NBXPersistentItem::kObjectBody);
  };
  objectHeader("QVImmediateAction");
  out.writeUInt32(commands);
  for (int i = 0; i < commands; ++i) {
    if (i % 2 == 0) {
      objectHeader(setClass);
      out.writeString(target);
      out.writeString(name);
      out.writeObject(&values[i / 2]);
    } else {
      objectHeader(deleteClass);
      out.writeString(old);
    }
  }
}

Figure measure(int commands, const std::function<void(NBXPersistentOutputStream&)>& write) {
  std::vector<double> nanos;
  long long allocations = 0;
  for (int round = 0; round < kRounds; ++round) {
    const long long before = AllocationProbe::count;
    const auto start = Clock::now();
    NBXPersistentOutputStreamBuffer out;
    write(out);
    nanos.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                    commands);
    allocations = AllocationProbe::count - before;
  }
  std::sort(nanos.begin(), nanos.end());
  return Figure{nanos.front(), nanos[nanos.size() / 2], static_cast<double>(allocations) / commands};
}

NBXBuffer payload(const std::function<void(NBXPersistentOutputStream&)>& write) {
  NBXPersistentOutputStreamBuffer out;
  write(out);
  return out.getBuffer();
}

}  // namespace

int main() {
  std::printf("%-8s %-22s %-22s %s\n", "commands", "action ns/cmd min/med", "by hand ns/cmd min/med",
              "allocations/cmd action (by hand)");
  for (int commands : {100, 10000}) {
    QVImmediateAction action;
    fill(action, commands);
    auto writeAction = [&](NBXPersistentOutputStream& out) { out.writeObject(&action); };
    const std::vector<NBXAttributeFloat> values = valuesOf(commands);
    auto writeHand = [&](NBXPersistentOutputStream& out) { writeByHand(out, values); };
    const NBXBuffer fromAction = payload(writeAction), fromHand = payload(writeHand);
    if (fromAction.getSize() != fromHand.getSize() ||
        std::memcmp(fromAction.getData(), fromHand.getData(), fromAction.getSize()) != 0) {
      std::printf("the hand-written payload differs from the action's\n");
      return 1;
    }
    const Figure a = measure(commands, writeAction), h = measure(commands, writeHand);
    std::printf("%-8d %8.0f / %-11.0f %8.0f / %-11.0f %.2f (%.2f)\n", commands, a.minNanos,
                a.medianNanos, h.minNanos, h.medianNanos, a.allocations, h.allocations);
  }
  return 0;
}
