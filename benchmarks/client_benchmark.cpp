// Pushes one million set-attribute commands (a Float and a Vec3f value on a
// node address, by turns) through the builder and the TCP client to a
// loopback sink in this process, which answers the connect handshake and
// then reads and discards: once at depth 0 (one packet per command) and once
// batched, 100 commands a level. Beside it, in the same rounds, its limit:
// a raw send loop of the same packets, encoded beforehand, over a plain
// blocking loopback TCP socket with Nagle's algorithm off; and, to tell the
// costs apart, the same packets through the system's own socket: written
// alone, and the way the framing writes them (the connection test, then
// one write).
//
// Prints, min and median over rounds, commands per second of each row and
// the client's share of the raw loop (goal: at least 0.80), bytes and heap
// allocations (operator new and malloc) per command, and what must stay
// flat: the peak of live heap blocks in the first and last tenth of a round
// and the process's private bytes before and after every round.
//
// Run: benchmarks/run.sh client_benchmark [rounds [depth-0 commands
//      [batched commands]]]
#include "benchmarks/loopback_sink.h"
#include "benchmarks/malloc_count.h"
#include "benchmarks/set_attribute_load.h"
#include "client/action/immediate_action.h"
#include "client/connection/client_tcp.h"
#include "client/connection/packet.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "system/fd/fd_handler.h"
#include "system/fd/fd_handler_window.h"
#include "system/net/client_socket.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/loopback.h"

#include <windows.h>
#include <psapi.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSegments = 10;
constexpr int kBatch = 100;
// Window messages of the socket are handled this often, as a host's loop would.
constexpr int kPumpEvery = 1024;

int commandCount = 1000000;  // of the mode being measured

using Clock = std::chrono::steady_clock;


// operator new goes to the probe, the mallocs of text buffers to the count.
long long allocations() { return AllocationProbe::count + mallocCount; }

// The process's committed private memory.
size_t privateBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PagefileUsage;
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// ---- What is sent ----

// The packets the client sends, encoded once: at depth 0 a one-command
// action of each value kind (sent by turns), batched one action of a
// batch's commands.
std::vector<NBXBuffer> framesFor(int batch) {
  std::vector<NBXBuffer> frames;
  for (int a = 0; a < (batch ? 1 : 2); ++a) {
    QVImmediateAction action;
    if (batch) {
      for (int i = 0; i < batch; ++i) action.addCommand(commandFor(i));
    } else {
      action.addCommand(commandFor(a));
    }
    NBXPersistentOutputStreamBuffer out;
    out.setVersion(LoopbackSink::kVersionCode);
    out.writeObject(&action);
    frames.push_back(QVPacketFrame(QVPacketNumber(QVPacketType::ACTION), out.getBuffer()));
  }
  return frames;
}


// ---- The rows: one connection each, one command at a time ----

class Sender {
public:
  virtual ~Sender() = default;
  virtual void command(int i) = 0;
  // Ends the connection: the sink reads to its end.
  virtual void close() = 0;
};

// The packets encoded beforehand: at depth 0 one per command, by turns;
// batched one per batch.
class FrameSender : public Sender {
public:
  explicit FrameSender(int batch) : frames_(framesFor(batch)), batch_(batch) {}

  void command(int i) override {
    if (!batch_) return write(frames_[i % 2]);
    if (i % batch_ == batch_ - 1) write(frames_[0]);
  }

protected:
  virtual void write(const NBXBuffer& frame) = 0;

private:
  std::vector<NBXBuffer> frames_;
  int batch_;
};

// The limit: plain send calls.
class RawSender : public FrameSender {
public:
  RawSender(const LoopbackSink& sink, int batch) : FrameSender(batch) {
    socket_ = loopback::newSocket();
    const sockaddr_in to = loopback::address(sink.port());
    connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    BOOL noDelay = TRUE;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
  }
  ~RawSender() override { close(); }

  void close() override {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }

private:
  void write(const NBXBuffer& frame) override {
    const char* bytes = reinterpret_cast<const char*>(frame.getData());
    int left = static_cast<int>(frame.getSize());
    while (left > 0) {
      const int sent = ::send(socket_, bytes, left, 0);
      if (sent <= 0) {
        std::fprintf(stderr, "raw send failed, %d\n", WSAGetLastError());
        std::exit(1);
      }
      bytes += sent;
      left -= sent;
    }
  }

  SOCKET socket_;
};

// The same packets through the system's socket, as the framing writes
// them (the connection test, then one write of the whole frame), or with
// the write alone, to show what the test costs.
template <bool kTested>
class SocketSender : public FrameSender {
public:
  SocketSender(const LoopbackSink& sink, int batch) : FrameSender(batch) {
    socket_.setPortByService(NBXString(), sink.port());
    socket_.setHost("127.0.0.1");
    socket_.setConnectTimeout(5000);
    socket_.connect(true);
    socket_.setNagleBuffer(false);
  }

  void close() override { socket_.close(); }

private:
  void write(const NBXBuffer& frame) override {
    if (!kTested || socket_.isConnected()) socket_.writeBuffer(frame, true);
  }

  NBXClientSocket socket_;
};

// The whole road: factory, builder, action encoding, framing, socket.
class ClientSender : public Sender {
public:
  ClientSender(const LoopbackSink& sink, int batch) : batch_(batch) {
    client_.setServerAddress(sink.address().c_str());
    client_.connect();
    if (client_.getServerVersionCode() != static_cast<int32_t>(LoopbackSink::kVersionCode)) {
      std::fprintf(stderr, "the client did not connect\n");
      std::exit(1);
    }
  }

  void command(int i) override {
    if (batch_ && i % batch_ == 0) client_.beginImmediate(true);
    addSetAttribute(client_, i);
    if (batch_ && i % batch_ == batch_ - 1) client_.end();
  }
  void close() override { client_.close(); }

private:
  int batch_;
  QVClientTcp client_;
};

// ---- Rounds ----

struct Round {
  double nanosPerCommand = 0;
  long long bytes = 0;
  long long allocations = 0;
  long long firstPeak = 0;  // live heap blocks above the start, first tenth
  long long lastPeak = 0;   // the same, last tenth
  long long leftOver = 0;   // live heap blocks after the row's objects are gone
  size_t privateBefore = 0;
  size_t privateAfter = 0;
};

double nanos(Clock::duration time) { return std::chrono::duration<double, std::nano>(time).count(); }

// The clock runs from the first command until the sink has read the end
// of the connection, so every row pays for delivery alike.
Round measure(LoopbackSink& sink, Sender& sender) {
  Round round;
  const long long startLive = AllocationProbe::live;
  const long long startAllocations = allocations();
  const long long startReceived = sink.received();
  const int endedBefore = sink.ended();
  const int perSegment = commandCount / kSegments;
  const auto start = Clock::now();
  for (int segment = 0; segment < kSegments; ++segment) {
    AllocationProbe::peakLive = AllocationProbe::live;
    for (int i = segment * perSegment; i < (segment + 1) * perSegment; ++i) {
      sender.command(i);
      if (i % kPumpEvery == 0) pumpMessages();
    }
    const long long peak = AllocationProbe::peakLive - startLive;
    if (segment == 0) round.firstPeak = peak;
    round.lastPeak = peak;
  }
  sender.close();
  if (!sink.waitForEnded(endedBefore + 1)) {
    std::fprintf(stderr, "the sink did not see the connection end\n");
    std::exit(1);
  }
  round.nanosPerCommand = nanos(Clock::now() - start) / commandCount;
  round.allocations = allocations() - startAllocations;
  round.bytes = sink.received() - startReceived;
  return round;
}

template <class Row>
Round roundOf(LoopbackSink& sink, int batch) {
  const size_t privateBefore = privateBytes();
  const long long startLive = AllocationProbe::live;
  Round round;
  {
    Row sender(sink, batch);
    round = measure(sink, sender);
  }
  round.leftOver = AllocationProbe::live - startLive;
  round.privateBefore = privateBefore;
  round.privateAfter = privateBytes();
  return round;
}

struct Spread {
  double min;
  double median;
};

Spread spreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return Spread{values.front(), values[values.size() / 2]};
}

struct Row {
  const char* name;
  std::vector<Round> rounds;

  Spread nanos() const {
    std::vector<double> values;
    for (const Round& round : rounds) values.push_back(round.nanosPerCommand);
    return spreadOf(values);
  }
  // Over every round: the worst of a value.
  template <class Value>
  long long worst(Value&& value) const {
    long long result = 0;
    for (const Round& round : rounds) result = std::max<long long>(result, value(round));
    return result;
  }
};

double perSecond(double nanosPerCommand) { return 1e9 / nanosPerCommand; }
double perCommand(long long total) { return static_cast<double>(total) / commandCount; }

void printRow(const Row& row) {
  const Spread n = row.nanos();
  std::printf("  %-15s %9.0f min %9.0f median commands/s  (%6.0f and %6.0f ns/command);"
              " %6.1f bytes, %5.2f allocations per command\n",
              row.name, perSecond(n.min), perSecond(n.median), n.min, n.median,
              perCommand(row.rounds.back().bytes), perCommand(row.rounds.back().allocations));
}

void report(LoopbackSink& sink, const char* mode, int batch, int rounds) {
  Row raw{"raw send", {}}, write{"NBX write", {}}, tested{"NBX test+write", {}},
      client{"client", {}};
  for (int r = 0; r < rounds; ++r) {
    raw.rounds.push_back(roundOf<RawSender>(sink, batch));
    write.rounds.push_back(roundOf<SocketSender<false>>(sink, batch));
    tested.rounds.push_back(roundOf<SocketSender<true>>(sink, batch));
    client.rounds.push_back(roundOf<ClientSender>(sink, batch));
  }
  std::printf("%s, %d commands, %d rounds\n", mode, commandCount, rounds);
  for (const Row* row : {&raw, &write, &tested, &client}) printRow(*row);
  // Shares of the limit, each from the same statistic of both rows.
  const Spread r = raw.nanos();
  std::printf("  share of raw:  client %.2f min, %.2f median (goal: at least 0.80)", r.min / client.nanos().min,
              r.median / client.nanos().median);
  std::printf("; NBX test+write %.2f, %.2f; NBX write %.2f, %.2f\n", r.min / tested.nanos().min,
              r.median / tested.nanos().median, r.min / write.nanos().min, r.median / write.nanos().median);
  std::printf("  same bytes as the raw loop: %s\n",
              client.rounds.back().bytes == raw.rounds.back().bytes ? "yes" : "NO");
  const long long growth = client.worst([](const Round& x) { return x.lastPeak - x.firstPeak; });
  const long long leftOver = client.worst([](const Round& x) { return x.leftOver; });
  std::printf("  client memory: peak live heap blocks %lld in the first tenth, %lld in the last;"
              " worst growth %lld, blocks left over %lld (limit: 0)\n",
              client.rounds.back().firstPeak, client.rounds.back().lastPeak, growth, leftOver);
  std::printf("  process private bytes: %.1f MB before the first round, %.1f MB after the last;"
              " worst growth in one client round %.1f MB\n",
              raw.rounds.front().privateBefore / 1e6, client.rounds.back().privateAfter / 1e6,
              client.worst([](const Round& x) {
                return static_cast<long long>(x.privateAfter) - static_cast<long long>(x.privateBefore);
              }) / 1e6);
}

}  // namespace

// A count from the command line, a whole number of batched tenths.
int countArgument(int argc, char** argv, int index, int fallback) {
  constexpr int kUnit = kSegments * kBatch;
  if (argc <= index) return fallback;
  return std::max(kUnit, std::atoi(argv[index]) / kUnit * kUnit);
}

// Arguments: rounds (5), commands at depth 0 (1000000), commands batched
// (1000000).
int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int depthZeroCommands = countArgument(argc, argv, 2, 1000000);
  const int batchedCommands = countArgument(argc, argv, 3, 1000000);
  NBXFDHandlerWindow* handler = new NBXFDHandlerWindow;
  handler->makeDefault();
  {
    LoopbackSink sink;
    // First uses (tables, slots, the window's first messages) before anything counts.
    commandCount = kSegments * kBatch * 10;
    roundOf<ClientSender>(sink, 0);
    roundOf<ClientSender>(sink, kBatch);
    commandCount = depthZeroCommands;
    report(sink, "depth 0", 0, rounds);
    commandCount = batchedCommands;
    report(sink, "batched 100 per level", kBatch, rounds);
  }
  delete handler;
  NBXFDHandler::releaseThreadRegistry();
  return 0;
}
