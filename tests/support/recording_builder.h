// A command-list builder for tests of what leaves the client: its
// sendAction serialises each action at a chosen server version, as the
// client does, and records the payload with the action's class, channel and
// the describe text of each command; its debug lines go to a string.
//
//   RecordingBuilder builder;
//   builder.deleteEffect("Root/fx");
//   EXPECT_EQ(builder.sent(), (Sent{{"DeleteEffect Root/fx"}}));
//
// failingSends makes the next sends raise before anything is recorded.
#ifndef TESTS_SUPPORT_RECORDING_BUILDER_H
#define TESTS_SUPPORT_RECORDING_BUILDER_H

#include "base/exception.h"
#include "client/action/action.h"
#include "client/builder/command_list_begin_end_builder.h"
#include "object/reflection/class.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "tests/support/bytes.h"

#include <sstream>
#include <string>
#include <vector>

// Per packet, the describe texts of its commands.
using Sent = std::vector<std::vector<std::string>>;

class RecordingBuilder : public QVCommandListBeginEndBuilder {
public:
  struct Packet {
    Bytes payload;
    std::string actionClass;
    int channel;
    std::vector<std::string> commands;
  };

  void sendAction(QVAction& action) override {
    if (failingSends > 0) {
      --failingSends;
      throw NBXIllegalStateException("send failed");
    }
    NBXPersistentOutputStreamBuffer out;
    out.setVersion(version);
    out.writeObject(&action);
    Packet packet{bytesOf(out.getBuffer()), action.getClass()->getName().c_str(),
                  action.getChannel(), {}};
    for (int i = 0; i < action.getCommandCount(); ++i) {
      const QVCommand* command = action.getCommand(i);
      packet.commands.push_back(command ? command->toString().c_str() : "<null>");
    }
    packets.push_back(packet);
  }
  std::ostream& debugStream() override { return debug; }
  bool isDebugEnabled() override { return tracing; }

  Sent sent() const {
    Sent texts;
    for (const Packet& packet : packets) texts.push_back(packet.commands);
    return texts;
  }
  std::vector<std::string> debugLines() const {
    std::vector<std::string> lines;
    std::istringstream in(debug.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  uint32_t version = 2;
  bool tracing = true;
  int failingSends = 0;
  std::vector<Packet> packets;
  std::ostringstream debug;
};

#endif
