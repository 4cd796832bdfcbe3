/*
 * Renders failures as text along one path: what(), the stream operator and log() all arrive at the
 * virtual print() of the concrete class. Classes with an optional message or name hand it to
 * NBXExceptionText with their own prefix and separator, while the range exception writes its three
 * numbers itself.
 */
#include "base/exception.h"

#include "system/log/report.h"

#include <new>
#include <ostream>
#include <sstream>

const char* NBXException::what() const noexcept {
  try {
    std::ostringstream text;
    print(text);
    // Each call writes whatText_ anew, so a pointer from an earlier what() on the same object must
    // not be used after the next call.
    whatText_ = text.str();
    if (whatText_.size() > kMaxWhatLength) whatText_.resize(kMaxWhatLength);
    return whatText_.c_str();
  } catch (...) {
    // what() may not throw; without memory there is no text to give.
    return "NBXException";
  }
}

std::ostream& operator<<(std::ostream& out, const NBXException& e) {
  e.print(out);
  return out;
}

void NBXException::log() const { NBXReportError() << *this << std::endl; }

NBXExceptionText::NBXExceptionText(const char* text) {
  // Null leaves text_ without a value and print() writes the prefix alone; an empty string counts
  // as a text, so its separator is still written.
  if (text) text_ = text;
}

void NBXExceptionText::print(std::ostream& out, const char* prefix,
                                     const char* separator) const {
  out << prefix;
  if (text_) out << separator << *text_;
}

NBXIllegalArgumentException::NBXIllegalArgumentException(const char* message)
    : message_(message) {}

void NBXIllegalArgumentException::print(std::ostream& out) const {
  message_.print(out, "Illegal Argument Exception", ", ");
}

NBXIllegalStateException::NBXIllegalStateException(const char* message)
    : message_(message) {}

void NBXIllegalStateException::print(std::ostream& out) const {
  message_.print(out, "Illegal State Exception", ", ");
}

NBXNullPointerException::NBXNullPointerException(const char* name) : name_(name) {}

void NBXNullPointerException::print(std::ostream& out) const {
  name_.print(out, "Null pointer", " to ");
}

NBXRangeException::NBXRangeException(int32_t index, int32_t min, int32_t max)
    : index_(index), min_(min), max_(max) {}

void NBXRangeException::print(std::ostream& out) const {
  out << "Index out of range (index=" << index_ << ", min=" << min_ << ", max=" << max_ << ")";
}
