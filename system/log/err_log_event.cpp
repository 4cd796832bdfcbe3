/*
 * Implements the report as a value that can be compared, copied and stored. Null location texts
 * become empty strings, so the other methods need no null checks. Storing and loading must keep
 * the same field order, because the fields are written without names.
 */
#include "system/log/err_log_event.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

namespace {

NBXString textOrEmpty(const char* text) { return text ? NBXString(text) : NBXString(); }

NBXString ownCopy(const NBXString& text) { return NBXString(text.c_str(), text.length()); }

}  // namespace

NBXErrLogEvent::NBXErrLogEvent() : level_(NBX_ERRLOG_ERROR), line_(0) { timestamp_.setNow(); }

const char* NBXErrLogEvent::getTypeString() const {
  // Indexed by the level, so the order must follow the level values.
  static const char* const kNames[] = {"NONE", "DEBUG", "INFO", "WARNING", "ERROR"};
  return level_ <= NBX_ERRLOG_ERROR ? kNames[level_] : "?";
}

NBXString NBXErrLogEvent::getTimeString() const { return timestamp_.toString(); }

void NBXErrLogEvent::setLocation(const char* area, const char* sourceFile, int32_t line) {
  area_ = textOrEmpty(area);
  sourceFile_ = textOrEmpty(sourceFile);
  line_ = line;
}

// The time is left out on purpose: the repeat filter of NBXErrLog finds a later occurrence of a
// report through this comparison.
bool NBXErrLogEvent::operator==(const NBXErrLogEvent& other) const {
  return level_ == other.level_ && line_ == other.line_ && area_ == other.area_ &&
         sourceFile_ == other.sourceFile_ && message_ == other.message_;
}

NBXErrLogEvent NBXErrLogEvent::deepCopy() const {
  // The plain copy brings level, line and time; the three texts are then rebuilt from their
  // characters.
  NBXErrLogEvent copy(*this);
  copy.area_ = ownCopy(area_);
  copy.sourceFile_ = ownCopy(sourceFile_);
  copy.message_ = ownCopy(message_);
  return copy;
}

void NBXErrLogEvent::write(NBXPersistentOutputStream& out) const {
  out.writeInt32(static_cast<int>(level_));
  out.writeString(area_);
  timestamp_.write(out);
  out.writeString(sourceFile_);
  out.writeInt32(line_);
  out.writeString(message_);
}

void NBXErrLogEvent::read(NBXPersistentInputStream& in) {
  const int level = in.readInt32();
  area_ = in.readString();
  timestamp_.read(in);
  sourceFile_ = in.readString();
  line_ = in.readInt32();
  message_ = in.readString();
  // Set last, so the old level remains if an earlier read throws.
  level_ = static_cast<NBXErrLogLevel>(level);
}
