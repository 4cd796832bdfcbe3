// NBXErrLog: an error-log module - the one place where the system reports
// what no caller can take. A report names a location, chooses a level and
// streams its text into the calling thread's report stream; the flush hands
// it to the current module, whose repeat filter holds back frequent repeats
// before every output (back end) of the module writes it.
//
//   NBXErrLog::instance()->setLocation("libNBX", nullptr, 0).warning()
//       << "socket closed: " << reason << std::endl;
//
// Creating a module makes it the current one; while there is none, reports
// go to the fallback module "-unknown-", made on first need with its own log
// file and never current. Levels NONE and DEBUG are never written; INFO is
// never held back; a WARNING or ERROR that repeats is written four times,
// then a note and the fifth time, then dropped until 20 seconds pass
// without it.
//
// Threads: reports may come from any thread; each thread builds its report
// in a stream of its own. The locks of the error log are the innermost of
// the system, taken in this order when nested: the process-wide stream lock
// (made on first use and never destroyed, so reports made while statics are
// destroyed are safe), a module's repeat lock, a module's delivery lock.
// Outputs are written under the delivery lock and may report themselves.
// Adding, removing, looking up and renaming take the delivery lock too, so
// they may come from any thread while reports flow; an output that
// getBackend returns stays valid until somebody removes it.
//
// Members in other files: err_log_file.cpp (the log file: openFile and its
// rotation).
#ifndef SYSTEM_LOG_ERR_LOG_H
#define SYSTEM_LOG_ERR_LOG_H

#include "base/string.h"
#include "base/wstring.h"
#include "system/sync/critical_section.h"
#include "system/log/err_log_backend.h"
#include "system/log/err_log_event.h"
#include "system/log/err_log_stream.h"
#include "system/sync/mutex.h"
#include "system/sync/thread_data.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class NBXErrLog {
public:
  // One entry of the repeat table: a report and its current burst.
  class Event : public NBXErrLogEvent {
  public:
    Event(const NBXErrLogEvent& event, uint64_t now)
        : NBXErrLogEvent(event), lastSeen(now), count(1) {}

    uint64_t lastSeen;  // NBXTickCount microseconds
    int32_t count;      // occurrences in the burst; stops counting once suppressed
  };

  static constexpr int kMaxRepeats = 5;
  static constexpr int kSuppressAt = 5;
  static constexpr int64_t kRepeatGapMicros = 20000000;
  static constexpr int64_t kRotateSize = 1048576;
  static constexpr int kPrintfBufferSize = 5000;
  static constexpr const char* kFallbackName = "-unknown-";
  static constexpr const wchar_t* kDefaultLogDirectory = L"C:\\Log\\Morvane";

  // A module without outputs; with openLogFile its log file is opened in
  // the default log directory. Becomes the current module.
  NBXErrLog(const char* name, bool openLogFile);
  // A module without a name writing to stream. Becomes the current module.
  explicit NBXErrLog(std::ostream* stream);
  ~NBXErrLog();
  NBXErrLog(const NBXErrLog&) = delete;
  NBXErrLog& operator=(const NBXErrLog&) = delete;

  // The current module, or the fallback module while there is none.
  static NBXErrLog* instance();
  // Deletes the current module.
  static void destroyInstance();
  // Deletes the calling thread's report stream of the current module;
  // called when a thread ends.
  static void releaseThreadStream();
  // Reports the formatted text (cut at kPrintfBufferSize - 1 characters) as
  // an ERROR without area to the current module.
  static void printf(const char* sourceFile, int line, const char* format, ...)
      __attribute__((format(gnu_printf, 3, 4)));

  // Begins the calling thread's report: level ERROR, the location (null
  // texts are empty), the time now, no text.
  NBXErrLog& setLocation(const char* area, const char* sourceFile, int line);
  // Set the level of the calling thread's report and give its stream; a
  // flush of the stream completes the report.
  std::ostream& error() { return startText(NBX_ERRLOG_ERROR); }
  std::ostream& warning() { return startText(NBX_ERRLOG_WARNING); }
  std::ostream& info() { return startText(NBX_ERRLOG_INFO); }
  std::ostream& debug() { return startText(NBX_ERRLOG_DEBUG); }

  // Drops NONE and DEBUG; writes the rest unless the repeat filter holds it back.
  void report(const NBXErrLogEvent& event);
  // Drops NONE and DEBUG; writes the rest without consulting the repeat filter.
  void reportUnsuppressed(const NBXErrLogEvent& event);
  // The repeat filter: true when the report is to be written.
  bool checkRepeat(const NBXErrLogEvent& event);
  // Writes the report to every output, in the order they were added.
  void deliver(const NBXErrLogEvent& event);

  // Opens <directory>\<base name of the module name>.txt for appending and
  // adds it as an output. Without a directory: NBX_LOGDIR, else
  // kDefaultLogDirectory. A file of kRotateSize bytes or more is first moved
  // aside as <base name>.<N>.txt. Failures are told on standard error.
  void openFile(const wchar_t* directory);
  // The module takes ownership.
  void addBackend(NBXErrLogBackend* backend);
  // Unlinks the output without deleting it.
  void removeBackend(NBXErrLogBackend* backend);
  // Unlinks the first memory output, writes what it kept through the repeat
  // filter, and deletes it.
  void removeMemoryBackend();
  int getBackendCount() const;
  // Null past the end.
  NBXErrLogBackend* getBackend(int index) const;

  NBXString getName() const;
  // A module writing a log file continues in the file of the new name.
  void setName(const NBXString& name);

private:
  NBXErrLog(const char* name, bool openLogFile, bool makeCurrent);
  static NBXErrLog* fallback();

  std::ostream& startText(NBXErrLogLevel level);
  NBXErrLogStream& threadStream();
  // Takes the calling thread's stream out of its slot; null when it has none.
  NBXErrLogStream* detachThreadStream();
  // Unlinks the first output of the class Backend and gives it to the
  // caller; null when there is none.
  template <class Backend>
  Backend* takeFirstBackend();
  void rotateFile(const NBXWString& directory, const NBXWString& baseName);

  std::vector<NBXErrLogBackend*> backends_;
  std::vector<Event> repeats_;  // most recently seen first
  NBXString name_;
  NBXThreadData threadStreams_;
  mutable NBXMutex deliveryLock_;
  NBXCriticalSection repeatLock_;
};

// Reports an event received from elsewhere into the local log.
void NBXErrLogReport(const NBXErrLogEvent& event);

#endif
