/*
 * Gathers the text of one report in a small put area and moves it to the report's message when the
 * area fills or the stream is flushed. begin or startText opens a report, and a flush ends in
 * sync, which delivers a copy.
 */
#include "system/log/err_log_stream.h"

#include "system/log/err_log.h"

// The streambuf base is declared first and is therefore already built when its address goes to
// std::ostream.
NBXErrLogStream::NBXErrLogStream() : std::ostream(static_cast<std::streambuf*>(this)) {
  setp(putArea_, putArea_ + kPutAreaSize);
}

void NBXErrLogStream::begin(const char* area, const char* sourceFile, int32_t line) {
  report_.setLocation(area, sourceFile, line);
  NBXTimestamp now;
  now.setNow();
  report_.setTimestamp(now);
  startText(NBX_ERRLOG_ERROR);
}

std::ostream& NBXErrLogStream::startText(NBXErrLogLevel level) {
  setp(putArea_, putArea_ + kPutAreaSize);
  report_.setLevel(level);
  report_.message().clear();
  clear();
  return *this;
}

void NBXErrLogStream::moveTextToMessage() {
  std::ptrdiff_t pending = pptr() - pbase();
  if (pending > 0) report_.message().append(pbase(), static_cast<int32_t>(pending));
  setp(putArea_, putArea_ + kPutAreaSize);
}

NBXErrLogStream::int_type NBXErrLogStream::overflow(int_type c) {
  moveTextToMessage();
  // The character that found the area full goes straight to the message; eof carries none and only
  // empties the area.
  if (!traits_type::eq_int_type(c, traits_type::eof())) report_.message().append(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int NBXErrLogStream::sync() {
  moveTextToMessage();
  // Emptiness is tested before trimming, so a lone std::endl still delivers a report, with empty
  // text.
  if (report_.getMessage().isEmpty()) return 0;
  report_.message().trimRight();
  if (delivering_ > 0) return 0;
  struct Delivering {
    explicit Delivering(int32_t& counter) : counter_(counter) { ++counter_; }
    ~Delivering() { --counter_; }
    int32_t& counter_;
  } delivering(delivering_);
  NBXErrLog::instance()->report(NBXErrLogEvent(report_));
  return 0;
}
