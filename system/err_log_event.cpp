/*
 * Fills, compares and copies the record of one error-log entry. The constructor stamps the current
 * time and starts at the error level, and setLocation adds where it came from.
 */
#include "system/err_log_event.h"

namespace {

NBXString textOrEmpty(const char* text) { return text ? NBXString(text) : NBXString(); }

NBXString ownCopy(const NBXString& text) { return NBXString(text.c_str(), text.length()); }

}  // namespace

NBXErrLogEvent::NBXErrLogEvent() : level_(NBX_ERRLOG_ERROR), line_(0) { timestamp_.setNow(); }

const char* NBXErrLogEvent::getTypeString() const {
  static const char* const kNames[] = {"NONE", "DEBUG", "INFO", "WARNING", "ERROR"};
  // A level above NBX_ERRLOG_ERROR gives "?" instead of indexing past the table.
  return level_ <= NBX_ERRLOG_ERROR ? kNames[level_] : "?";
}

NBXString NBXErrLogEvent::getTimeString() const { return timestamp_.toString(); }

void NBXErrLogEvent::setLocation(const char* area, const char* sourceFile, int32_t line) {
  area_ = textOrEmpty(area);
  sourceFile_ = textOrEmpty(sourceFile);
  line_ = line;
}

bool NBXErrLogEvent::operator==(const NBXErrLogEvent& other) const {
  // The timestamp is left out, so the same report made at two moments compares equal.
  return level_ == other.level_ && line_ == other.line_ && area_ == other.area_ &&
         sourceFile_ == other.sourceFile_ && message_ == other.message_;
}

NBXErrLogEvent NBXErrLogEvent::deepCopy() const {
  // Copies the level, line and timestamp too; only the three strings are then rebuilt from their
  // characters.
  NBXErrLogEvent copy(*this);
  copy.area_ = ownCopy(area_);
  copy.sourceFile_ = ownCopy(sourceFile_);
  copy.message_ = ownCopy(message_);
  return copy;
}
