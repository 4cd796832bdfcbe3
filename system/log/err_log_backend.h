// NBXErrLogBackend: one output of an error-log module, and the outputs the
// library has: a C file, any std::ostream, standard error, and a memory list
// that keeps reports until they can be replayed into a module.
//
// Each output has switches, all on at construction: kShowArea, kShowTime and
// kShowSource choose the parts of a report the stream outputs write; the
// file output consults only kShowSource. A module calls write under its
// delivery lock, one report at a time.
#ifndef SYSTEM_LOG_ERR_LOG_BACKEND_H
#define SYSTEM_LOG_ERR_LOG_BACKEND_H

#include "system/time/date.h"
#include "system/log/err_log_event.h"

#include <cstdio>
#include <iosfwd>
#include <vector>

class NBXErrLogBackend {
public:
  static constexpr int kShowArea = 1;
  static constexpr int kShowTime = 2;
  static constexpr int kShowSource = 3;
  static constexpr int kSwitchCount = 6;

  NBXErrLogBackend();
  virtual ~NBXErrLogBackend() = default;
  NBXErrLogBackend(const NBXErrLogBackend&) = delete;
  NBXErrLogBackend& operator=(const NBXErrLogBackend&) = delete;

  virtual void write(const NBXErrLogEvent& event) = 0;
  // Indexes of kSwitchCount and above are ignored.
  virtual void setField(int index, bool on);
  bool getField(int index) const;

protected:
  // "DEBUG: ", "INFO:  ", "WARN:  ", or "ERROR: " for ERROR and any other level.
  static const char* levelTag(NBXErrLogLevel level);

private:
  bool switches_[kSwitchCount];
};

// Writes to a C file it does not close: the file stays open until the process
// ends, so that nothing written before a crash is lost; it is flushed after
// every report. A report of another day than the file's opening day shows
// its full date.
class NBXErrLogBackendFile : public NBXErrLogBackend {
public:
  // Opened today.
  explicit NBXErrLogBackendFile(FILE* file);
  NBXErrLogBackendFile(FILE* file, const NBXDate& opened);

  void write(const NBXErrLogEvent& event) override;

private:
  FILE* file_;
  NBXDate opened_;
};

// Writes to a std::ostream that it does not own.
class NBXErrLogBackendStream : public NBXErrLogBackend {
public:
  explicit NBXErrLogBackendStream(std::ostream* stream);

  void write(const NBXErrLogEvent& event) override;

private:
  std::ostream* stream_;
};

// Writes to standard error. NBX_ERRLOG_STDERR, read at construction, turns
// parts off: each "a" the area, "t" the time, "s" the source location (any
// case; other characters are ignored).
class NBXErrLogBackendCerr : public NBXErrLogBackendStream {
public:
  NBXErrLogBackendCerr();
};

// Keeps copies of the reports, in the order written.
class NBXErrLogBackendMemory : public NBXErrLogBackend {
public:
  void write(const NBXErrLogEvent& event) override { events_.push_back(event); }
  const std::vector<NBXErrLogEvent>& getEvents() const { return events_; }

private:
  std::vector<NBXErrLogEvent> events_;
};

#endif
