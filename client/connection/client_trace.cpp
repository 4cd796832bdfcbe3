/*
 * Decides from one text whether debug lines are wanted and where they go. The constructor picks a
 * file buffer or standard error, wraps it in PrefixedLines and puts an ostream on top, which
 * stream() hands out. Being enabled and having a stream are decided separately, so either can hold
 * without the other.
 */
#include "client/connection/client_trace.h"

#include "system/log/report.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <streambuf>

namespace {

// A whole decimal integer, blanks around it allowed, greater than 0.
bool isPositiveInteger(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text) return false;
  // strtol stops at the first character that is no digit; only blanks may follow, so "1 " passes
  // and "1x" fails.
  for (; *end; ++end) {
    if (!std::strchr(" \t\n\v\f\r", *end)) return false;
  }
  return value > 0;
}

}  // namespace

// Puts the prefix in front of every line written through it.
class QVClientTrace::PrefixedLines : public std::streambuf {
public:
  explicit PrefixedLines(std::streambuf* target) : target_(target) {}

protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    // No put area is set, so each character comes through here. The prefix waits for a line's
    // first character, so it shows when that line began and none is left dangling after the last
    // one.
    if (atLineStart_ && !writePrefix()) return traits_type::eof();
    atLineStart_ = c == '\n';
    return target_->sputc(static_cast<char>(c));
  }
  int sync() override { return target_->pubsync(); }

private:
  bool writePrefix() {
    // The text takes 15 characters and a terminator, well within 32.
    char prefix[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    size_t length = std::strftime(prefix, sizeof prefix, "QV2 (%H:%M:%S) ", &local);
    return target_->sputn(prefix, static_cast<std::streamsize>(length)) ==
           static_cast<std::streamsize>(length);
  }

  std::streambuf* target_;
  bool atLineStart_ = true;
};

QVClientTrace::QVClientTrace(const char* value) {
  if (!value || !*value) return;
  enabled_ = isPositiveInteger(value);
  std::streambuf* target = nullptr;
  // Length alone decides: "100" goes to standard error, while "1000" names a file.
  if (std::strlen(value) >= 4) {
    file_.open(value, std::ios::out | std::ios::app);
    if (file_.is_open()) {
      enabled_ = true;
      target = file_.rdbuf();
    } else {
      NBXReportError() << "Can't open QV2DEBUG file " << value << std::endl;
    }
  } else {
    target = std::cerr.rdbuf();
  }
  if (target) {
    prefixed_ = std::make_unique<PrefixedLines>(target);
    out_ = std::make_unique<std::ostream>(prefixed_.get());
  }
}

QVClientTrace::~QVClientTrace() {
  // Flushed here while the ostream, the prefix buffer and the file all still exist.
  if (out_) out_->flush();
}

std::ostream& QVClientTrace::stream() { return out_ ? *out_ : std::cout; }
