// The loopback sink as a program of its own, for benchmarks of other
// processes (scripts under cscript): prints its port on the first line,
// then serves until the given number of connections (default 1) has ended,
// or 15 minutes have passed, and prints the bytes it read.
// Run: benchmarks/run.sh sink_server [connections]
#include "benchmarks/loopback_sink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  const int connections = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  LoopbackSink sink;
  std::printf("%u\n", static_cast<unsigned>(sink.port()));
  std::fflush(stdout);
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(15);
  while (sink.ended() < connections && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::printf("sink: %d connections, %lld bytes\n", sink.ended(), sink.received());
  return sink.ended() < connections ? 1 : 0;
}
