/*
 * Turns reports into text for a C file, a stream or standard error. The outputs share the level
 * tags and the switches of their base class, which are read during each write, so a switch changed
 * between two reports shapes the second. The standard error output only presets switches and
 * leaves the writing to the stream output.
 */
#include "system/log/err_log_backend.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

namespace {

constexpr const char* kTimeFormat = "(%H:%M:%S)";
constexpr const char* kDateTimeFormat = "(%d.%m.%Y %H:%M:%S)";

NBXDate today() {
  NBXDate date;
  date.setNow();
  return date;
}

}  // namespace

NBXErrLogBackend::NBXErrLogBackend() {
  for (bool& on : switches_) on = true;
}

void NBXErrLogBackend::setField(int index, bool on) {
  if (index >= 0 && index < kSwitchCount) switches_[index] = on;
}

bool NBXErrLogBackend::getField(int index) const {
  return index >= 0 && index < kSwitchCount && switches_[index];
}

// Each tag is seven characters wide, so that whatever follows starts in the same column.
const char* NBXErrLogBackend::levelTag(NBXErrLogLevel level) {
  switch (level) {
    case NBX_ERRLOG_DEBUG: return "DEBUG: ";
    case NBX_ERRLOG_INFO: return "INFO:  ";
    case NBX_ERRLOG_WARNING: return "WARN:  ";
    default: return "ERROR: ";
  }
}

NBXErrLogBackendFile::NBXErrLogBackendFile(FILE* file) : NBXErrLogBackendFile(file, today()) {}

NBXErrLogBackendFile::NBXErrLogBackendFile(FILE* file, const NBXDate& opened)
    : file_(file), opened_(opened) {}

void NBXErrLogBackendFile::write(const NBXErrLogEvent& event) {
  const NBXTimestamp& time = event.getTimestamp();
  // Compares the dates alone. The opening day is never moved on, so in a file opened on 3 May the
  // reports of 4 May and later carry the full date.
  bool sameDay = static_cast<const NBXDate&>(time) == opened_;
  std::fputs(levelTag(event.getLevel()), file_);
  if (!event.getArea().isEmpty()) {
    std::fputs(event.getArea().c_str(), file_);
    std::fputc(' ', file_);
  }
  std::fputs(time.format(sameDay ? kTimeFormat : kDateTimeFormat).c_str(), file_);
  if (getField(kShowSource) && !event.getSourceFileName().isEmpty()) {
    std::fprintf(file_, " \"%s\"", event.getSourceFileName().c_str());
    if (event.getSourceLineNumber() != 0)
      std::fprintf(file_, ", line %d", static_cast<int>(event.getSourceLineNumber()));
  }
  std::fprintf(file_, "\n %s\n", event.getMessage().c_str());
  std::fflush(file_);
}

NBXErrLogBackendStream::NBXErrLogBackendStream(std::ostream* stream) : stream_(stream) {}

void NBXErrLogBackendStream::write(const NBXErrLogEvent& event) {
  std::ostream& out = *stream_;
  bool area = getField(kShowArea);
  bool time = getField(kShowTime);
  out << levelTag(event.getLevel());
  if (area) out << event.getArea();
  if (time) {
    if (area) out << ' ';
    out << event.getTimestamp().format(kTimeFormat);
  }
  // The message gets a line of its own after a source location or after area and time together.
  // With just one of those two it follows on the same line, as in "WARN:  (12:00:00): text", and
  // with neither it directly follows the tag.
  if (getField(kShowSource) && !event.getSourceFileName().isEmpty()) {
    if (area || time) out << ": ";
    out << '"' << event.getSourceFileName() << '"';
    if (event.getSourceLineNumber() != 0) out << ", line " << event.getSourceLineNumber();
    out << std::endl << "  " << event.getMessage() << std::endl;
  } else if (area && time) {
    out << std::endl << "  " << event.getMessage() << std::endl;
  } else if (area || time) {
    out << ": " << event.getMessage() << std::endl;
  } else {
    out << event.getMessage() << std::endl;
  }
}

NBXErrLogBackendCerr::NBXErrLogBackendCerr() : NBXErrLogBackendStream(&std::cerr) {
  // An unset variable gives null and leaves the switches on; "AT" leaves only the source location.
  const char* off = std::getenv("NBX_ERRLOG_STDERR");
  for (; off && *off; ++off) {
    // The cast matters because tolower does not accept negative values other than EOF, which a
    // plain char may hold.
    switch (std::tolower(static_cast<unsigned char>(*off))) {
      case 'a': setField(kShowArea, false); break;
      case 't': setField(kShowTime, false); break;
      case 's': setField(kShowSource, false); break;
      default: break;
    }
  }
}
