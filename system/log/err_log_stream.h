// NBXErrLogStream: the stream a thread writes one report into. Text
// accumulates in the report's message; a flush (std::flush, std::endl)
// strips trailing white space and hands a copy of the report to the current
// error-log module.
//
//   NBXErrLog::instance()->setLocation("libNBX", nullptr, 0).error() << "failed" << std::endl;
//
// One stream belongs to one thread and one module (NBXErrLog makes them);
// the message is emptied only when the next report begins, so a second
// flush without a new report delivers the accumulated text again.
#ifndef SYSTEM_LOG_ERR_LOG_STREAM_H
#define SYSTEM_LOG_ERR_LOG_STREAM_H

#include "system/log/err_log_event.h"

#include <ostream>
#include <streambuf>

class NBXErrLogStream : private std::streambuf, public std::ostream {
public:
  NBXErrLogStream();
  NBXErrLogStream(const NBXErrLogStream&) = delete;
  NBXErrLogStream& operator=(const NBXErrLogStream&) = delete;

  // Starts a new report: level ERROR, the location, the time now, no text.
  void begin(const char* area, const char* sourceFile, int32_t line);
  // Sets the level of the report, empties its message and makes the stream
  // usable again should an earlier delivery have failed.
  std::ostream& startText(NBXErrLogLevel level);

  const NBXErrLogEvent& getReport() const { return report_; }

private:
  static constexpr int kPutAreaSize = 128;
  using int_type = std::streambuf::int_type;
  using traits_type = std::streambuf::traits_type;

  int_type overflow(int_type c) override;
  int sync() override;
  void moveTextToMessage();

  NBXErrLogEvent report_;
  char putArea_[kPutAreaSize];
  // Above 0 while this stream's report is being delivered: a report that
  // an output makes through this same stream then stays in the message
  // instead of recursing.
  int32_t delivering_ = 0;
};

#endif
