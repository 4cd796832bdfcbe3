// The objects of the packet-shaped benchmark cases: a command shaped like
// the client's set-attribute command (a target address, an attribute name
// and an owned attribute value) and a channel action that owns a list of
// them, with the same stream bodies as the client's classes. Their wire
// names have the lengths of the client's names, so the bytes are the same
// size, but they are names of their own: the client's classes may be in the
// same registry.
//
//   BenchAction action(3);
//   action.commands.push_back(new BenchCommand("/Title/Name", "position", value));
//
// Threads: plain values, one thread at a time.
#ifndef BENCHMARKS_PAYLOAD_OBJECTS_H
#define BENCHMARKS_PAYLOAD_OBJECTS_H

#include "base/string.h"
#include "object/attribute/attribute.h"
#include "object/reflection/class_registration.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"
#include "tests/object/stream/stream_test_objects.h"

#include <vector>

class BenchCommand : public NBXPersistent {
public:
  // As long as "QVSetAttributeCommand".
  static constexpr const char* kWireName = "BNSetAttributeCommand";

  BenchCommand() = default;
  BenchCommand(const NBXString& target, const NBXString& attribute, NBXAttribute* value)
      : target(target), attribute(attribute), value(value) {}
  BenchCommand(const BenchCommand& other)
      : NBXDieBase(other), NBXPersistent(other), target(other.target),
        attribute(other.attribute),
        value(other.value ? static_cast<NBXAttribute*>(other.value->clone()) : nullptr) {}
  BenchCommand& operator=(const BenchCommand&) = delete;
  ~BenchCommand() override { delete value; }

  static NBXClass* staticClass() {
    static NBXClass* const type = defineTestClass<BenchCommand>(kWireName);
    return type;
  }
  const NBXClass* getClass() const override { return staticClass(); }
  NBXObject* clone() const override { return new BenchCommand(*this); }

  void write(NBXPersistentOutputStream& out) const override {
    NBXPersistent::write(out);
    out << target << attribute;
    out.writeObject(value);
  }
  void read(NBXPersistentInputStream& in) override {
    NBXPersistent::read(in);
    in >> target >> attribute;
    NBXAttribute* read = nullptr;
    in >> read;
    delete value;
    value = read;
  }

  NBXString target;
  NBXString attribute;
  NBXAttribute* value = nullptr;
};

class BenchAction : public NBXPersistent {
public:
  // As long as "QVChannelAction".
  static constexpr const char* kWireName = "BNChannelAction";

  explicit BenchAction(int channel = 0) : channel(channel) {}
  BenchAction(const BenchAction&) = delete;
  BenchAction& operator=(const BenchAction&) = delete;
  ~BenchAction() override {
    for (BenchCommand* command : commands) delete command;
  }

  static NBXClass* staticClass() {
    static NBXClass* const type = defineTestClass<BenchAction>(kWireName);
    return type;
  }
  const NBXClass* getClass() const override { return staticClass(); }

  void write(NBXPersistentOutputStream& out) const override {
    NBXPersistent::write(out);
    out.writeUInt32(static_cast<uint32_t>(commands.size()));
    for (const BenchCommand* command : commands) out.writeObject(command);
    out << channel;
  }
  // Each command is owned as soon as it is read.
  void read(NBXPersistentInputStream& in) override {
    NBXPersistent::read(in);
    for (uint32_t count = in.readUInt32(); count > 0; --count) {
      BenchCommand* command = nullptr;
      in >> command;
      commands.push_back(command);
    }
    in >> channel;
  }

  std::vector<BenchCommand*> commands;
  int channel;
};

inline const NBXClassRegistration registerBenchCommand(&BenchCommand::staticClass);
inline const NBXClassRegistration registerBenchAction(&BenchAction::staticClass);

#endif
