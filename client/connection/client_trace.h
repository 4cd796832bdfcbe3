// QVClientTrace: the client's debug trace, set up once from the environment
// variable QV2DEBUG when the client is made.
//
//   QV2DEBUG unset or empty   no trace
//   QV2DEBUG=1 (integer > 0)  trace on, to standard error
//   QV2DEBUG=0                trace off (standard error would be the stream)
//   QV2DEBUG=trace.txt        four or more characters: the file, opened for
//                             appending and shared; trace on when it opens,
//                             else the ERROR "Can't open QV2DEBUG file ..."
//
// Lines on the trace stream begin with "QV2 ", the local time as
// "(%H:%M:%S)" and a blank; each line ends with a line end and a flush.
// Without a trace stream, lines go to standard output without the prefix.
// Most lines are written only while the trace is on; a few notices are
// written regardless (the caller decides).
//
//   trace.stream() << "connecting to " << address << std::endl;
//
// The trace holds what commands and requests say, never a password.
//
// Threads: one client's trace is written by the thread that drives it.
#ifndef CLIENT_CONNECTION_CLIENT_TRACE_H
#define CLIENT_CONNECTION_CLIENT_TRACE_H

#include <fstream>
#include <memory>
#include <ostream>

class QVClientTrace {
public:
  // value: the text of QV2DEBUG, null when it is unset.
  explicit QVClientTrace(const char* value);
  ~QVClientTrace();
  QVClientTrace(const QVClientTrace&) = delete;
  QVClientTrace& operator=(const QVClientTrace&) = delete;

  bool isEnabled() const { return enabled_; }
  std::ostream& stream();

private:
  class PrefixedLines;

  bool enabled_ = false;
  std::ofstream file_;
  std::unique_ptr<PrefixedLines> prefixed_;
  std::unique_ptr<std::ostream> out_;
};

#endif
